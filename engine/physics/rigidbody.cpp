/*
 * Keeps a body's settings in plain fields and mirrors them into a Bullet body while the component
 * is registered with the physics world. Setters clean the value, store it and then push it through
 * Apply(), so settings made before registration stay in the fields. Velocities and pose are read
 * from the simulation when registered and from the stored velocity or the transform otherwise.
 * Forces act directly on the Bullet body, whereas the Move calls only leave a request in the
 * shared BodyState.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/physics_world.h"

namespace lc {

using namespace physics_internal;

namespace {

struct ConstraintName {
  std::string_view name;
  RigidbodyConstraints value;
};
// Read accepts every name here, combined ones included; Write picks out the single-bit entries,
// and its output follows this order.
constexpr ConstraintName kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

// The caller passes the three flags that guard x, y and z, so one helper serves both position and
// rotation masks. With FreezePositionY set, (1, 2, 3) becomes (1, 0, 3).
Vec3 Filtered(const Vec3& v, RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
              RigidbodyConstraints z) {
  return {HasAny(c, x) ? 0.0f : v.x, HasAny(c, y) ? 0.0f : v.y, HasAny(c, z) ? 0.0f : v.z};
}

}  // namespace

bool FieldCodec<RigidbodyConstraints>::Read(const Json& j, RigidbodyConstraints& out,
                                            FieldReadContext&, std::string& err) {
  constexpr auto kAll = static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll);
  // A negative or fractional number is not unsigned and ends in the list error below.
  if (j.is_number_unsigned()) {
    const auto bits = j.get<std::uint64_t>();
    // Tested in 64 bits, before the narrowing cast could drop high bits. The flags start at bit 1,
    // so FreezeAll is 126: 6 passes as X and Y position, while 1 and 128 are refused.
    if (bits & ~std::uint64_t{kAll})
      return err = "constraint bits " + std::to_string(bits) + " name no constraint", false;
    out = static_cast<RigidbodyConstraints>(bits);
    return true;
  }
  if (!j.is_array())
    return err = "expected a list of constraint names, found " + JsonTypeName(j), false;
  // Collected in a local, so a bad item leaves `out` untouched. An empty list gives None, and
  // repeated or overlapping names merge through the OR.
  RigidbodyConstraints value = RigidbodyConstraints::None;
  for (const Json& item : j) {
    if (!item.is_string())
      return err = "expected a constraint name, found " + JsonTypeName(item), false;
    const std::string name = item.get<std::string>();
    bool known = false;
    for (const ConstraintName& n : kConstraintNames)
      if (n.name == name) {
        value = value | n.value;
        known = true;
      }
    if (!known)
      return err = "unknown constraint \"" + name +
                   "\" (FreezePositionX/Y/Z, FreezeRotationX/Y/Z, FreezePosition, "
                   "FreezeRotation, FreezeAll)",
             false;
  }
  out = value;
  return true;
}

Json FieldCodec<RigidbodyConstraints>::Write(const RigidbodyConstraints& v, FieldWriteContext&) {
  Json list = Json::array();
  for (const ConstraintName& n : kConstraintNames) {
    // bits & (bits - 1) clears the lowest set bit, leaving zero for a single flag: 4 & 3 is 0, but
    // FreezePosition is 14 and 14 & 13 is 12, so it is skipped. The test for nonzero bits keeps
    // "None" out.
    const auto bits = static_cast<std::uint32_t>(n.value);
    // Single axes only, so the list reads back to the same mask.
    if (bits && (bits & (bits - 1)) == 0 && HasAny(v, n.value)) list.push_back(n.name);
  }
  return list;
}

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {
  state_->isBody = true;
  state_->rigidbody = this;
}

// Defined here because the header only forward-declares BodyState, and unique_ptr needs the
// complete type to delete it.
Rigidbody::~Rigidbody() = default;

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass, "kg, > 0");
  t.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag, "1/s, >= 0");
  t.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag, "1/s, >= 0");
  t.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
  t.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic,
             "moved by the game, not by forces");
  t.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints,
             "frozen world axes");
}

// Without a world this does nothing; a PhysicsWorld made later picks up the bodies that are
// already enabled.
void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::CurrentOrNull()) w->impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::CurrentOrNull()) w->impl().RemoveBody(*this);
}

void Rigidbody::Apply() {
  if (!state_->registered) return;
  if (PhysicsWorld* w = PhysicsWorld::CurrentOrNull()) w->impl().ApplyBodySettings(*this);
}

float Rigidbody::Checked(const char* field, float value, float least, float fallback) const {
  // NaN fails the first comparison; isfinite is there to turn away positive infinity.
  if (value >= least && std::isfinite(value)) return value;
  log::Warn("Rigidbody on {}: {} {} is out of range; {} is used", gameObject().Path(), field, value,
            fallback);
  return fallback;
}

void Rigidbody::SetMass(float kg) {
  // The floor keeps the mass above zero: SetMass(0) warns and stores 0.0001 kg.
  mass_ = Checked("mass", kg, 1e-4f, 1e-4f);
  Apply();
}
void Rigidbody::SetDrag(float perSecond) {
  drag_ = Checked("drag", perSecond, 0, 0);
  Apply();
}
void Rigidbody::SetAngularDrag(float perSecond) {
  angularDrag_ = Checked("angularDrag", perSecond, 0, 0);
  Apply();
}
void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Apply();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  Apply();
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  // A body held every frame (a dead character) would otherwise leave the world and join it
  // again each time.
  if (c == constraints_) return;
  constraints_ = c;
  velocity_ =
      Filtered(velocity_, c, RigidbodyConstraints::FreezePositionX,
               RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ);
  Apply();
}

Vec3 Rigidbody::velocity() const {
  // Gravity, forces and contacts change the velocity inside Bullet, so the stored field is not the
  // answer while registered.
  if (state_->registered) return ToVec3(state_->body->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  velocity_ =
      Filtered(v, constraints_, RigidbodyConstraints::FreezePositionX,
               RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ);
  // A kinematic body keeps the value in velocity_ only, and Bullet is not told.
  if (state_->registered && !isKinematic_) {
    state_->body->setLinearVelocity(ToBt(velocity_));
    // Setting a velocity does not wake a sleeping Bullet body, and a sleeping one would not move.
    state_->body->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (state_->registered) return ToVec3(state_->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ =
      Filtered(w, constraints_, RigidbodyConstraints::FreezeRotationX,
               RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ);
  if (state_->registered && !isKinematic_) {
    state_->body->setAngularVelocity(ToBt(angularVelocity_));
    state_->body->activate(true);
  }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // A force on an unregistered or kinematic body is dropped, not saved for later.
  if (!state_->registered || isKinematic_) return;
  btRigidBody& b = *state_->body;
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass, so multiplying first cancels it: 3 m/s² on a 2 kg body is
      // applied as 6 N.
      b.applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // The same cancelling for an impulse: 5 m/s on 4 kg is applied as 20 newton-seconds.
      b.applyCentralImpulse(ToBt(force * mass_));
      break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!state_->registered || isKinematic_) return;
  btRigidBody& b = *state_->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(t);
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(t);
      break;
    case ForceMode::Acceleration:  // the inertia is left out: a change of spin per second
      // Writing the velocity directly bypasses the angular factor that applyTorque applies, so it
      // is multiplied in here to keep frozen axes still. With a fixedDeltaTime of 0.02, 10 rad/s²
      // about a free axis adds 0.2 rad/s, at once.
      b.setAngularVelocity(b.getAngularVelocity() +
                           t * b.getAngularFactor() * Time::Now().fixedDeltaTime);
      break;
    case ForceMode::VelocityChange:
      // The whole change lands at once, so there is no time factor.
      b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
      break;
  }
  b.activate(true);
}

Vec3 Rigidbody::position() const {
  if (state_->registered) return ToVec3(state_->ObjectPose().getOrigin());
  return transform().position();
}

Quat Rigidbody::rotation() const {
  if (state_->registered) return ToQuat(state_->ObjectPose().getRotation());
  return transform().rotation();
}

// Only records the target. A second call before the request is used replaces the first, and the
// separate flags let a move and a turn be pending together.
void Rigidbody::MovePosition(const Vec3& p) {
  state_->hasMove = true;
  state_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  state_->hasTurn = true;
  // A rotation needs a unit quaternion; glm turns one of zero length into the identity.
  state_->moveRotation = glm::normalize(q);
}

}  // namespace lc
