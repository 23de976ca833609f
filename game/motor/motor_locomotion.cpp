// Walking, turning, ground contact, gravity, crouching and the capsule.
#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"

namespace lc {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

float YawOf(const Vec3& direction) {
  return std::atan2(direction.x, direction.z) * kRadToDeg;
}

Vec3 Horizontal(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

}  // namespace

CharacterMovement CharacterMotor::WalkingInput() const {
  if (playerCharacter_) return inputMovement_;
  if (const MotorAIDriver* ai = aiController_.Get()) return ai->AgentMovement();
  return {};
}

void CharacterMotor::UpdateAimingLayer() {
  Animator* a = animator.Get();
  if (!a || anim_.aimingLayer < 0) return;
  const float weight = CurrentWeapon > 0 ? 1.0f : (cover_.In ? 0.65f : 0.0f);
  if (a->GetLayerWeight(anim_.aimingLayer) != weight) a->SetLayerWeight(anim_.aimingLayer, weight);
}

void CharacterMotor::ApplyGravity(float dt) {
  Rigidbody* body = body_.Get();
  if (!body || !body->useGravity() || body->isKinematic() || climb_.active || inRamp) return;
  Vec3 v = body->velocity();
  v.y -= Gravity * dt;
  body->SetVelocity(v);
}

void CharacterMotor::ProbeGround() {
  float lift = characterRadius_;
  RaycastHit hit;
  bool grounded = false;
  if (Answered()) {
    lift = asked_.lift;
    grounded = asked_.grounded;
    hit = asked_.ground;
  } else {
    // The ray starts inside the own capsule, which a cast does not report.
    const float reach = lift + std::max(GroundThreshold, FallThreshold);
    grounded = Physics::Raycast(transform().position() + kUp * lift, -kUp, hit, reach, groundLayer);
  }
  if (!grounded) {
    isGrounded_ = false;
    isFalling_ = true;
    return;
  }
  const float gap = hit.distance - lift;
  isGrounded_ = gap <= GroundThreshold;
  isFalling_ = gap > FallThreshold;
  // Standing on a cover object: let the vault fallback drop the character through it. Told on
  // a change only, since the fallback walks every cover collider of the level.
  const bool onCoverObject = coverObjectLayer_ >= 0 && hit.collider &&
                             hit.collider->gameObject().layer() == coverObjectLayer_;
  const int state = onCoverObject ? 1 : 0;
  if (state != ignoringCover_) {
    if (MotorVaultFallback* fallback = vaultFallback_.Get()) {
      fallback->IgnoreCover(onCoverObject);
      ignoringCover_ = state;
    }
  }
}

bool CharacterMotor::BlockedAbove() const {
  // A sphere where the top of the standing capsule would be; the own capsule is left out.
  const float r = characterRadius_ * 0.9f;
  const Vec3 top = transform().position() + kUp * (characterHeight_ - characterRadius_);
  Physics::OverlapSphere(top, r, overlaps_, groundLayer);
  for (const Collider* c : overlaps_)
    if (c != myCollider.Get()) return true;
  return false;
}

void CharacterMotor::UpdateCrouch() {
  const bool lowCover = cover_.In && cover_.Low && !wantsToZoom_ && !wantsToFire_;
  const bool want = wantsToCrouch_ || lowCover;
  // Standing up under something keeps the character crouched.
  isCrouching_ = want || (height_ < characterHeight_ - 1e-3f && BlockedAbove());
}

void CharacterMotor::UpdateFireDirection(float dt) {
  const Vec3 top = transform().position() + kUp * height_;
  distance_ = Magnitude(fireTarget_ - top);
  const float k = Clamp01(16.0f * dt);
  const Vec3 from = Normalized(currentFireTarget_ - top);
  const Vec3 to = Normalized(fireTarget_ - top);
  dir_ = from * (1.0f - k) + to * k;
  currentFireTarget_ = top + dir_ * distance_;
}

void CharacterMotor::ComputeLookAngle() {
  const Vec3 toward = Horizontal(lookTarget_ - transform().position());
  if (glm::dot(toward, toward) > 1e-8f) {
    lookAngle_ = YawOf(toward);
    lookAnglePending_ = false;  // the set target's yaw would have been overwritten
    return;
  }
  ResolveLookAngle();
}

void CharacterMotor::ResolveLookAngle() const {
  if (!lookAnglePending_) return;
  lookAnglePending_ = false;
  const Vec3 toward = Horizontal(lookTarget_ - lookFrom_);
  if (glm::dot(toward, toward) > 1e-8f) lookAngle_ = YawOf(toward);
}

float CharacterMotor::LookAngle() const {
  ResolveLookAngle();
  return lookAngle_;
}

void CharacterMotor::UpdateTurning(float dt) {
  ComputeLookAngle();
  const Vec3 forward = Horizontal(transform().forward());
  const float yaw = glm::dot(forward, forward) > 1e-8f ? YawOf(forward) : lookAngle_;
  const lc::Cover* cover = cover_.Cover.Get();
  const bool aligning = preparingToTraverse_ && cover;
  if (aligning && playerCharacter_)
    if (MotorMovementPad* pad = playerControls_.Get()) pad->ResetAnalog();

  const float target = aligning ? YawOf(cover->Forward()) : lookAngle_;
  const float delta = DeltaAngle(yaw, target);
  float rate = aligning ? ClimbSettings.AlignSpeed : RunningRotationSpeed;
  if (!aligning && std::abs(delta) > MaxAimAngle) rate += ExtraTurnSpeed;
  const float step = std::clamp(delta, -rate * dt, rate * dt);
  if (step != 0) transform().SetRotation(AngleAxis(yaw + step, kUp));
}

void CharacterMotor::UpdateMovement(const CharacterMovement& walking, float dt) {
  ProbeGround();
  Vec3 direction = Normalized(Horizontal(walking.Direction));
  float magnitude = std::clamp(walking.Magnitude, 0.0f, 1.0f);
  if (preparingToTraverse_) magnitude = 0;  // standing still while it turns to the cover
  if (magnitude <= 0) direction = Vec3(0);

  UpdateCoverSearch(direction);
  if (wantsToTraverse_ && cover_.In && cover_.Cover && cover_.Cover->Traversable)
    preparingToTraverse_ = true;

  // In cover the character moves along it, not into or away from it.
  if (const lc::Cover* cover = cover_.Cover.Get(); cover_.In && cover) {
    const Vec3 right = cover->Right();
    const float along = glm::dot(direction, right);
    direction = right * (along >= 0 ? 1.0f : -1.0f);
    magnitude *= std::abs(along);
  }

  const Vec3 velocity = direction * (motorSpeed * magnitude);
  Rigidbody* body = body_.Get();
  if (!body) {
    transform().SetPosition(transform().position() + velocity * dt);
    return;
  }
  if (rollPush_ || body->isKinematic()) return;
  const Vec3 v = body->velocity();
  body->SetVelocity(Vec3(velocity.x, v.y, velocity.z));
}

void CharacterMotor::UpdateCapsule() {
  if (!IsAlive) return;
  const float target = isCrouching_ ? std::min(CrouchHeight, characterHeight_) : characterHeight_;
  if (target == height_) return;
  // At once rather than gradually: the physics world keeps a shape for each of the two heights
  // (made when the character is), and any other height would be a shape built mid-match.
  height_ = target;
  if (CapsuleCollider* capsule = capsule_.Get()) {
    capsule->SetHeight(height_);
    // The feet stay where they are: the centre scales with the height.
    capsule->SetCenter(Vec3(0, characterCenter_ * height_ / characterHeight_, 0));
  }
}

}  // namespace lc
