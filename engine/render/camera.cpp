#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/render_registry.h"

namespace lc {

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView, "vertical, degrees, 1..179");
  t.Field("nearClipPlane", &Camera::nearClipPlane, "world units, > 0");
  t.Field("farClipPlane", &Camera::farClipPlane, "world units, > nearClipPlane");
  t.Field("backgroundColor", &Camera::backgroundColor, "RGBA 0..1");
  t.Field("depth", &Camera::depth, "kept for data: only the main camera draws");
  t.Field("cullingMask", &Camera::cullingMask, "bit per layer; -1: all");
}

Camera* Camera::main() {
  for (Camera* c : RenderRegistry::Current().cameras())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::OnEnable() {
  RenderRegistry::Current().Add(*this);
}

void Camera::OnDisable() {
  RenderRegistry::Current().Remove(*this);
}

int Camera::pixelWidth() const {
  return std::max(Screen::Current().width, 1);
}

int Camera::pixelHeight() const {
  return std::max(Screen::Current().height, 1);
}

float Camera::aspect() const {
  return float(pixelWidth()) / float(pixelHeight());
}

// Game code projects every enemy every frame: the checks stay inline, the work does not.
inline const Mat4& Camera::CachedView() const {
  const Transform& t = transform();
  // The matrix is read before the count: the count only moves for changes after a read.
  t.localToWorldMatrix();
  if (!viewKnown_ || viewChanges_ != t.changeCount()) RebuildView();
  return view_;
}

void Camera::RebuildView() const {
  const Transform& t = transform();
  const Mat4 cameraToWorld = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  view_ = glm::inverse(cameraToWorld);
  viewChanges_ = t.changeCount();
  viewKnown_ = true;
}

inline const Mat4& Camera::CachedProjection() const {
  // Asked for every projected point: the screen is looked up once.
  const Screen& screen = Screen::Current();
  const int w = std::max(screen.width, 1), h = std::max(screen.height, 1);
  // A NaN field never compares equal, so it is simply worked out every time.
  if (!projectionKnown_ || projectionFov_ != fieldOfView || projectionNear_ != nearClipPlane ||
      projectionFar_ != farClipPlane || projectionWidth_ != w || projectionHeight_ != h)
    RebuildProjection(w, h);
  return projection_;
}

void Camera::RebuildProjection(int w, int h) const {
  // Bad designer values must not give a singular matrix.
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n * 1.001f);
  projection_ = glm::perspectiveLH_NO(glm::radians(fov), float(w) / float(h), n, f);
  projectionFov_ = fieldOfView;
  projectionNear_ = nearClipPlane;
  projectionFar_ = farClipPlane;
  projectionWidth_ = w;
  projectionHeight_ = h;
  projectionKnown_ = true;
}

Mat4 Camera::worldToCameraMatrix() const {
  return CachedView();
}

Mat4 Camera::projectionMatrix() const {
  return CachedProjection();
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  // Game code projects every enemy every frame. The view's rows are summed as the matrix
  // product sums them; the perspective matrix only scales x and y and puts the view's z in w, so
  // its zero terms are left out (they could only change the sign of a zero).
  const Mat4& v = CachedView();
  const Mat4& p = CachedProjection();
  const Vec3 view =
      (Vec3(v[0]) * world.x + Vec3(v[1]) * world.y) + (Vec3(v[2]) * world.z + Vec3(v[3]));
  // A point in the camera's plane has no projection; keep it finite, on its side of the plane.
  float w = view.z;
  if (std::abs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
  return {p[0][0] * view.x / w * 0.5f + 0.5f, p[1][1] * view.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 v = WorldToViewportPoint(world);
  const Screen& screen = Screen::Current();
  return {v.x * float(std::max(screen.width, 1)), v.y * float(std::max(screen.height, 1)), v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const Vec3 local{(2 * v.x - 1) * tanHalf * aspect() * v.z, (2 * v.y - 1) * tanHalf * v.z, v.z};
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  const Screen& screen = Screen::Current();
  return {v.x * float(std::max(screen.width, 1)), v.y * float(std::max(screen.height, 1)), v.z};
}

Ray Camera::ViewportPointToRay(const Vec3& v) const {
  const float n = std::max(nearClipPlane, 1e-4f);
  const Vec3 nearPoint = ViewportToWorldPoint({v.x, v.y, n});
  const Vec3 farPoint = ViewportToWorldPoint({v.x, v.y, 2 * n});
  return {nearPoint, Normalized(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vec3& s) const {
  return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace lc
