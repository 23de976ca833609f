// The animator's parameters, and what the motor lays over the pose it plays.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "game/motor/character_motor.h"
#include "game/motor/gun.h"
#include "game/motor/motor_messages.h"

namespace lc {

namespace {

// The motor's flags as the animator's Bool parameters (content/animators/Character.json).
enum Flag : std::uint32_t {
  kGrounded = 1u << 0,
  kFalling = 1u << 1,
  kCrouching = 1u << 2,
  kInCover = 1u << 3,
  kTallCover = 1u << 4,
  kDodging = 1u << 5,
  kVaulting = 1u << 6,
  kClimbing = 1u << 7,
  kDead = 1u << 8,
  kAiming = 1u << 9,
  kReloading = 1u << 10,
  kChangingWeapon = 1u << 11,
  kArmed = 1u << 12,
};

constexpr std::string_view kFlagNames[] = {
    "IsGrounded",  "IsFalling",        "IsCrouching", "IsInCover", "IsTallCover",
    "IsDodging",   "IsVaulting",       "IsClimbing",  "IsDead",    "IsAiming",
    "IsReloading", "IsChangingWeapon", "IsArmed"};

}  // namespace

void CharacterMotor::UpdateAnimator() {
  Animator* a = animator.Get();
  if (!a || !a->boundController()) return;

  float speed = 0;
  if (const Rigidbody* body = body_.Get()) {
    const Vec3 v = body->velocity();
    speed = std::sqrt(v.x * v.x + v.z * v.z);
  }
  if (!IsAlive) speed = 0;
  if (std::abs(speed - anim_.speed) > 0.01f) {
    anim_.speed = speed;
    a->SetFloat("Speed", speed);
  }

  const Gun* gun = GetGun();
  std::uint32_t flags = 0;
  if (isGrounded_) flags |= kGrounded;
  if (isFalling_ && !climb_.active) flags |= kFalling;
  if (isCrouching_) flags |= kCrouching;
  if (cover_.In) flags |= kInCover;
  if (cover_.In && !cover_.Low) flags |= kTallCover;
  if (dodging) flags |= kDodging;
  if (climb_.active && climb_.vault) flags |= kVaulting;
  if (climb_.active && !climb_.vault) flags |= kClimbing;
  if (!IsAlive) flags |= kDead;
  if (wantsToZoom_ || wantsToFire_) flags |= kAiming;
  if (gun && gun->IsReloading()) flags |= kReloading;
  if (isChangingWeapon_) flags |= kChangingWeapon;
  if (CurrentWeapon > 0) flags |= kArmed;
  const std::uint32_t changed = anim_.bound ? flags ^ anim_.flags : ~0u;
  for (std::size_t i = 0; i < std::size(kFlagNames); ++i)
    if (changed & (1u << i)) a->SetBool(kFlagNames[i], (flags >> i) & 1u);
  anim_.flags = flags;
  anim_.bound = true;
  // After the flags, so a killing hit has already made the body fall rather than flinch.
  if (anim_.hitPending) {
    anim_.hitPending = false;
    if (IsAlive && a->boundController()->FindParameter("Hit") >= 0) a->SetTrigger("Hit");
  }

  UpdatePoseReactions();
}

void CharacterMotor::UpdatePoseReactions() {
  // Only over a pose the animator writes afresh each frame: on a bone nobody resets, the
  // offsets would pile up.
  const Animator* a = animator.Get();
  if (!a || !a->boundController() || a->boundController()->clips().empty()) return;
  if (GameObject* bone = hitBone_.Get(); bone && lastHitStrength_ > 0) {
    Transform& t = bone->transform();
    t.SetLocalRotation(t.localRotation() *
                       glm::slerp(Quat(1, 0, 0, 0), hitRotation_, lastHitStrength_));
  }
  const Gun* gun = GetGun();
  if (GameObject* bone = recoilBone_.Get(); bone && gun && gun->RecoilAngle() > 0 && IsAlive) {
    Transform& t = bone->transform();
    t.SetLocalRotation(t.localRotation() * QuatFromEuler(Vec3(-gun->RecoilAngle(), 0, 0)));
  }
}

}  // namespace lc
