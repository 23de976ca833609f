#pragma once
#include "engine/physics/collider.h"

namespace lc {

// A cylinder with round caps along one local axis. `height` is the whole length, caps included;
// a height below twice the radius makes a sphere.
class CapsuleCollider final : public Collider {
 public:
  ColliderShape shape() const override { return ColliderShape::Capsule; }

  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  // 0 = X, 1 = Y, 2 = Z.
  int direction() const { return direction_; }
  void SetDirection(int axis);
  // Builds now the simulation's shape for another height at the present radius, direction and
  // scale, so that a later SetHeight to it (a character crouching) builds nothing. A collider
  // keeps a few such shapes.
  void KeepShapeForHeight(float height);

  static void Reflect(TypeBuilder<CapsuleCollider>& t);

 private:
  Vec3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace lc
