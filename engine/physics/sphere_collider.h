#pragma once
#include "engine/physics/collider.h"

namespace lc {

// The radius is scaled by the largest of the object's three scale values.
class SphereCollider final : public Collider {
 public:
  ColliderShape shape() const override { return ColliderShape::Sphere; }

  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);

  static void Reflect(TypeBuilder<SphereCollider>& t);

 private:
  Vec3 center_{0};
  float radius_ = 0.5f;
};

}  // namespace lc
