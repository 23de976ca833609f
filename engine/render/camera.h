#pragma once
// A perspective camera. Its view looks along the object's +Z with +X on the right of the
// screen and +Y up. Screen points are pixels of lc::Screen with the origin at the bottom left;
// viewport points are 0..1 across the screen. The z of a projected point is its distance in
// front of the camera along the view direction (negative behind it).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/core/type_builder.h"

namespace lc {

class Camera final : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Camera>& t);

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Vec4 backgroundColor{0.05f, 0.05f, 0.08f, 1};
  float depth = 0;                  // kept for data: only the main camera draws
  std::uint32_t cullingMask = ~0u;  // bit i: objects on layer i are drawn

  // The first switched-on camera on an active object tagged "MainCamera"; null when none.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Mat4 worldToCameraMatrix() const;  // the view, ignoring the transform's scale
  Mat4 projectionMatrix() const;     // clip depth in [-w, w]
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // z is the distance in front of the camera at which the point lies.
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  // From the near plane through the point (z is ignored).
  Ray ViewportPointToRay(const Vec3& viewport) const;
  Ray ScreenPointToRay(const Vec3& screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Game code projects every enemy through the camera every frame: the view is kept until the
  // transform moves, the projection until a lens field or the screen size changes.
  const Mat4& CachedView() const;
  const Mat4& CachedProjection() const;
  void RebuildView() const;
  void RebuildProjection(int width, int height) const;

  mutable Mat4 view_{1};
  mutable std::uint32_t viewChanges_ = 0;
  mutable bool viewKnown_ = false;
  mutable Mat4 projection_{1};
  mutable float projectionFov_ = 0;
  mutable float projectionNear_ = 0;
  mutable float projectionFar_ = 0;
  mutable int projectionWidth_ = 0;
  mutable int projectionHeight_ = 0;
  mutable bool projectionKnown_ = false;
};

}  // namespace lc
