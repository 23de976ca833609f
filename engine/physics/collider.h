#pragma once
// The base of every 3D collider. A collider takes part in physics while it is enabled and its
// object is active. It belongs to the nearest Rigidbody on its object or a parent (and then
// moves with that body); without one it is static scenery, which still follows its transform
// when something moves it. A trigger reports overlaps (OnTriggerEnter/Exit) instead of pushing.
#include <memory>

#include "engine/core/component.h"
#include "engine/physics/bounds.h"
#include "engine/physics/physic_material.h"

namespace lc {

class Rigidbody;
class PhysicsWorld;
template <class T>
class TypeBuilder;

namespace physics_internal {
struct ColliderState;
class WorldImpl;
}  // namespace physics_internal

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  virtual ColliderShape shape() const = 0;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  const PhysicMaterial& material() const { return material_; }
  void SetMaterial(const PhysicMaterial& material) { material_ = material; }

  // The world-space box around the collider as its transform stands now.
  Bounds bounds() const;
  // The body this collider moves with, or null for static scenery (also while disabled).
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Collider>& t);

 protected:
  // A shape field changed: the physics shape is rebuilt before the next query or step.
  void MarkShapeChanged();

 private:
  friend class physics_internal::WorldImpl;
  bool isTrigger_ = false;
  PhysicMaterial material_;
  std::unique_ptr<physics_internal::ColliderState> state_;
};

}  // namespace lc
