// Field accessors of the box, sphere, capsule and mesh colliders: every change of the shape
// reaches the simulation before the next query or step.
#include <algorithm>

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/internal/shapes.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"

namespace lc {

namespace {
// Shape sizes are magnitudes: a negative one is used as positive, and said once where it is set.
void WarnNegative(const Collider& c, const char* field, float value) {
  // NaN compares false here and passes without a warning. Nothing is corrected either: the callers
  // store the value with its sign, so code that reads the shape has to take the magnitude itself.
  if (value < 0)
    log::Warn("{} on {}: {} {} is negative; its magnitude is used", c.type().name(),
              c.gameObject().Path(), field, value);
}
}  // namespace

void BoxCollider::SetCenter(const Vec3& c) {
  center_ = c;
  MarkShapeChanged();
}
void BoxCollider::SetSize(const Vec3& s) {
  // The smallest component stands for all three, so a call warns at most once: (-1, -4, 2) reports
  // only -4.
  WarnNegative(*this, "size", std::min({s.x, s.y, s.z}));
  // The sign survives, so size() can return a negative component; AppendBox takes glm::abs before
  // halving it.
  size_ = s;
  MarkShapeChanged();
}
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  // The property is bound to the setter, not to the field, so a value written through it gets the
  // same handling as one set from code, MarkShapeChanged() included.
  t.Property("center", &BoxCollider::center, &BoxCollider::SetCenter, "local metres");
  t.Property("size", &BoxCollider::size, &BoxCollider::SetSize, "local metres, each >= 0");
}

void SphereCollider::SetCenter(const Vec3& c) {
  center_ = c;
  MarkShapeChanged();
}
void SphereCollider::SetRadius(float r) {
  WarnNegative(*this, "radius", r);
  radius_ = r;
  MarkShapeChanged();
}
void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.Property("center", &SphereCollider::center, &SphereCollider::SetCenter, "local metres");
  t.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius, "metres, >= 0");
}

void CapsuleCollider::SetCenter(const Vec3& c) {
  center_ = c;
  MarkShapeChanged();
}
void CapsuleCollider::SetRadius(float r) {
  WarnNegative(*this, "radius", r);
  radius_ = r;
  MarkShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
  WarnNegative(*this, "height", h);
  height_ = h;
  MarkShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    log::Error(
        "CapsuleCollider on {}: direction {} is not an axis (0 = X, 1 = Y, 2 = Z); Y is used",
        gameObject().Path(), axis);
    axis = 1;
  }
  direction_ = axis;
  MarkShapeChanged();
}
void CapsuleCollider::KeepShapeForHeight(float height) {
  physics_internal::WorldImpl::KeepSpareShape(
      *this, physics_internal::MakeCapsulePrimitive(radius_, height, direction_,
                                                    transform().lossyScale()));
}
void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter, "local metres");
  t.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius, "metres, >= 0");
  t.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight,
             "metres, caps included");
  t.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection,
             "axis: 0 = X, 1 = Y, 2 = Z");
}

// Copies the list without validating it. Vertices and triangles arrive through separate setters,
// so between the two calls the indices may not fit the vertices; AppendMesh runs CheckMesh over
// both and adds nothing for a mesh that fails.
void MeshCollider::SetVertices(const std::vector<Vec3>& v) {
  vertices_ = v;
  MarkShapeChanged();
}
void MeshCollider::SetTriangles(const std::vector<int>& t) {
  triangles_ = t;
  MarkShapeChanged();
}
void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  t.Property("vertices", &MeshCollider::vertices, &MeshCollider::SetVertices,
             "local metres: [[x, y, z], ...]");
  t.Property("triangles", &MeshCollider::triangles, &MeshCollider::SetTriangles,
             "three vertex indices per triangle");
}

}  // namespace lc
