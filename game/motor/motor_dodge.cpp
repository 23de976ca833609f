// The dodge: the roll's push, the slow motion and its focus blur.
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/motor/character_motor.h"
#include "game/motor/motor_sounds.h"
#include "game/services/social_event_manager.h"

namespace lc {

namespace {

constexpr float kFaintBlur = 0.12f;
constexpr float kStrongBlur = 4.0f;

// Written as a·(1 − t) + b·t so that t = 1 gives exactly b: the fade-out ends on equality.
float Lerp(float a, float b, float t) {
  return a * (1.0f - t) + b * t;
}

}  // namespace

void CharacterMotor::UpdateDodge() {
  const double now = Now();

  // 1. The roll pushes the character forward over its first 80 %.
  rollPush_ = false;
  if (Animator* a = animator.Get(); a && anim_.traversalLayer >= 0) {
    const AnimatorStateInfo roll = a->GetCurrentAnimatorStateInfo(anim_.traversalLayer);
    if (roll.IsName("Rolling")) {
      if (roll.normalizedTime < 0.8f) {
        if (Rigidbody* body = body_.Get(); body && !body->isKinematic()) {
          body->SetVelocity(transform().forward() * 6.0f);
          rollPush_ = true;
        }
      }
      dodging = false;
    }
  }

  if (!canDodge) {
    // 2. The blur fades out after the slow motion.
    if (intensity_ > kFaintBlur) {
      const float t = Clamp01(2.0f * static_cast<float>((now - dodgeDuration_) - dodgeMoment));
      intensity_ = Lerp(kStrongBlur, kFaintBlur, t);
      slowMoEffect.SetIntensity(intensity_);
      if (intensity_ == kFaintBlur) {
        slowMoEffect.SetEnabled(false);
        dodgeEffect = false;
      }
    }
    return;
  }

  // 3. The slow motion ends after its duration, or at once for a dead character.
  if (dodgeDuration_ <= now - dodgeMoment || !IsAlive) {
    Time::SetTimeScale(1);
    canDodge = false;
    inDodge = false;
    slowMotionLogged_ = false;
    PlayMotorSound("DodgeExit", transform().position());
    StopBulletTimeSnapshot();
    return;
  }
  slowMoEffect.SetEnabled(true);
  intensity_ = Lerp(kFaintBlur, kStrongBlur, Clamp01(2.0f * static_cast<float>(now - dodgeMoment)));
  slowMoEffect.SetIntensity(intensity_);
  Time::SetTimeScale(TuningDodgeTimeScale());
  // One social event per dodge: the phase lasts hundreds of frames, and one use is one event.
  if (!slowMotionLogged_) {
    slowMotionLogged_ = true;
    SocialEventManager::Log("Dodge Skill", "", "Player uses dodge skill (bullet time)");
  }
}

}  // namespace lc
