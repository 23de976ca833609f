// Death, the decay of dead enemies, coming back to life, and hits.
#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/platform_services.h"
#include "engine/store/preferences.h"
#include "engine/store/save_services.h"
#include "game/core/game_mode.h"
#include "game/motor/character_motor.h"
#include "game/motor/hit.h"
#include "game/services/analytics_event.h"
#include "game/services/social_event_manager.h"

namespace lc {

// Runs once per life: IsAlive turns false here and blocks repeated calls. Cover and climb are
// ended first, so the body is no longer kinematic when UpdateDeadBody freezes it.
void CharacterMotor::OnDead() {
  if (!IsAlive) return;
  deathAnnounced_ = true;
  LeaveCover();
  inDodge = false;
  IsAlive = false;
  FinishClimb();

  const auto coordinates = FormatVector(transform().position());
  EventParams data;
  data.Set("coordinates", coordinates.view());
  if (!gameObject().CompareTag("Enemy")) {
    SendAnalyticsEvent(analyticsManager_.Get(), "playerDeath", data);
    std::array<char, 128> content{};
    const auto written =
        fmt::format_to_n(content.data(), content.size(), "coordinates: {}", coordinates.view());
    // format_to_n reports the length the whole text would need, which can exceed the buffer; a
    // text of 140 is logged as its first 128 characters.
    const std::size_t length = std::min(written.size, content.size());
    SocialEventManager::Log("Player Death", std::string_view(content.data(), length),
                            "Main Character is Death");
    return;
  }

  if (MotorArmorIcons* icons = icons_.Get()) icons->HideIcons();
  if (MotorAIDriver* ai = aiController_.Get()) ai->Stop();
  if (NavMeshAgent* agent = aiAgent_.Get()) agent->SetEnabled(false);
  SendAnalyticsEvent(analyticsManager_.Get(), "enemyDeath", data);
  SocialEventManager::Log("Enemy Death", "+1", "An enemy was dead!");
  if (GameMode::Instance().modeValue == GameModes::CLEAN_HOUSE)
    if (MotorEnemiesLeft* left = enemiesLeft_.Get()) left->Decrease();
  if (MotorSpawner* spawner = spawner_.Get()) spawner->CountKill();
  // UpdateDecay counts from this moment.
  timeOfDeath_ = Now();
  const store::Preferences* prefs = store::CurrentPrefs();
  // Without preferences the device vibrates, as it does with the setting at 0.
  if (!prefs || prefs->GetInt("VibrateOff") == 0)
    if (platform::PlatformServices* services = platform::PlatformServices::Current())
      services->Vibrate();
}

void CharacterMotor::UpdateDeadBody() {
  SetBodySolid(false);
  if (Rigidbody* body = body_.Get()) {
    SetConstraints(*body, RigidbodyConstraints::FreezeAll);
    body->SetVelocity(Vec3(0));
  }
  UpdateDodge();
  isCrouching_ = false;
  // Every frame though the body is held still: living characters pass through it, and what the
  // probe strikes decides whether the vault fallback lets the body through the cover below.
  ProbeGround();
}

void CharacterMotor::UpdateDecay() {
  if (collected_ || !gameObject().CompareTag("Enemy")) return;
  if (Now() - timeOfDeath_ <= timeToDecay_) return;
  // Set before the call so that each death is handed to the spawner once; Revive clears it for the
  // next life.
  collected_ = true;
  if (MotorSpawner* spawner = spawner_.Get()) spawner->Collect(gameObject());
}

// A body held still (FreezeAll) is immovable to the solver: one that stayed solid would push a
// living character standing in it, and with a wall or cover on the other side squeeze it
// through the wall and out of the level. So a dead body is a trigger: the living pass through,
// and shots go past it to whoever stands behind.
void CharacterMotor::SetBodySolid(bool solid) {
  if (Collider* own = myCollider.Get()) own->SetIsTrigger(!solid);
}

void CharacterMotor::Revive() {
  deathAnnounced_ = false;
  collected_ = false;
  anim_.hitPending = false;
  hasGround_ = false;  // a pooled enemy comes back somewhere else
  SetBodySolid(true);
  if (Rigidbody* body = body_.Get()) SetConstraints(*body, RigidbodyConstraints::FreezeRotation);
}

void CharacterMotor::OnHit(const Hit& hit) {
  if (IsAlive) anim_.hitPending = true;
  const GameObject* bone = hitBone_.Get();
  if (!bone) return;
  const float a = glm::dot(hit.Normal, -bone->transform().forward());
  const float b = glm::dot(hit.Normal, bone->transform().right());
  hitRotation_ = QuatFromEuler(Vec3(40.0f * a, 0, 40.0f * b));
  lastHitStrength_ = 1;
}

// Linear fade: with HitRecovery at 5, a hit is gone after 0.2 seconds.
void CharacterMotor::UpdateHitReaction(float dt) {
  if (lastHitStrength_ > 0)
    lastHitStrength_ = std::max(0.0f, lastHitStrength_ - IK.HitRecovery * dt);
}

}  // namespace lc
