#pragma once
#include "engine/physics/collider.h"

namespace lc {

class BoxCollider final : public Collider {
 public:
  ColliderShape shape() const override { return ColliderShape::Box; }

  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  // Edge lengths in the object's local space, before its scale.
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& s);

  static void Reflect(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 center_{0};
  Vec3 size_{1};
};

}  // namespace lc
