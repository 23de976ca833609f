#pragma once
// A simulated body. The colliders on its object and on children without a body of their own
// move with it. A kinematic body is moved by the game (its transform, MovePosition and
// MoveRotation) and pushes non-kinematic bodies without being pushed; a non-kinematic body is
// moved by gravity, forces and contacts, and its transform is written after every physics step.
// Setting a body's transform places it there at the next step, without pushing anything.
// Freezing an axis keeps the body's world position (or rotation) on that axis as it is.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace lc {

template <class T>
class TypeBuilder;

namespace physics_internal {
struct BodyState;
class WorldImpl;
}  // namespace physics_internal

enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) |
                                           static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) &
                                           static_cast<std::uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (set & flags) != RigidbodyConstraints::None;
}

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // m/s², over the next step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

class Rigidbody final : public Behaviour {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kg);
  // Exponential slow-down rates per second (0: none).
  float drag() const { return drag_; }
  void SetDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float perSecond);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);  // frozen axes stay still
  Vec3 angularVelocity() const;     // radians per second, world axes
  void SetAngularVelocity(const Vec3& w);
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // Where the body is in the simulation (the transform between steps is the same for a body
  // the game did not move).
  Vec3 position() const;
  Quat rotation() const;
  // Moves a kinematic body to the pose at the next step, pushing what is in the way; a
  // non-kinematic body is placed there.
  void MovePosition(const Vec3& worldPosition);
  void MoveRotation(const Quat& worldRotation);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Rigidbody>& t);

 private:
  friend class physics_internal::WorldImpl;
  void Apply();  // pushes the settings into the simulation when registered
  float Checked(const char* field, float value, float least, float fallback) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vec3 velocity_{0};  // kept while not simulated
  Vec3 angularVelocity_{0};
  std::unique_ptr<physics_internal::BodyState> state_;
};

// Data writes constraints as a list of names (["FreezeRotation", "FreezePositionY"]) or as the
// bit mask.
template <>
struct FieldCodec<RigidbodyConstraints> {
  static constexpr const char* kTypeName = "list of constraint names, or a bit mask";
  static bool Read(const Json& j, RigidbodyConstraints& out, FieldReadContext&, std::string& err);
  static Json Write(const RigidbodyConstraints& v, FieldWriteContext&);
};

}  // namespace lc
