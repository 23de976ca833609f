#pragma once
// What a collision callback is told: the other collider, its body and where the two touch.
#include <array>

#include "engine/core/math.h"

namespace lc {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};        // from the other collider towards this one
  float separation = 0;  // negative while the two overlap
};

struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;      // the other collider
  Collider* thisCollider = nullptr;  // the one of the receiving object
  Rigidbody* rigidbody = nullptr;    // the other collider's body; null for static scenery
  Vec3 relativeVelocity{0};          // this side's velocity minus the other's, at the contact
  int contactCount = 0;              // 0 in exit callbacks
  std::array<ContactPoint, kMaxContacts> contacts{};

  GameObject& gameObject() const;
  Transform& transform() const;
};

}  // namespace lc
