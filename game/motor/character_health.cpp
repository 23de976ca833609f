/*
 * Keeps a health value that Start takes from the tuning record by tag, hits lower and LateUpdate
 * raises up to the maximum. OnHit is reached by the kOnHit message or directly from Deal, and
 * sends kOnDead when a hit uses up the health.
 */
#include "game/motor/character_health.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/motor_hooks.h"
#include "game/motor/motor_messages.h"

namespace lc {

void CharacterHealth::Reflect(TypeBuilder<CharacterHealth>& t) {
  t.Field("Health", &CharacterHealth::Health)
      .Field("MaxHealth", &CharacterHealth::MaxHealth, "> 0")
      .Field("Regeneration", &CharacterHealth::Regeneration, "health per second");
  t.On(kOnHit, &CharacterHealth::OnHit);
}

void CharacterHealth::Start() {
  const GameObject* manager = World::Current().Find("GameManager");
  const GameplayStats* stats = manager ? manager->GetComponent<GameplayStats>() : nullptr;
  if (gameObject().CompareTag("Enemy")) {
    // Without a tuning record the character keeps the values its fields already hold.
    if (!stats) return;
    Health = stats->enemyHealth;
    MaxHealth = stats->enemyMaxHealth;
    Regeneration = stats->enemyRegeneration;
  } else if (gameObject().CompareTag("Player")) {
    if (!stats) return;
    Health = stats->heroHealth;
    MaxHealth = stats->heroMaxHealth;
    Regeneration = stats->heroRegeneration;
  } else {
    log::Warn("Some entity is using class CharacterHealth without proper tags.");
  }
}

void CharacterHealth::LateUpdate() {
  // Written as max(0, min(.., max)) so a misconfigured negative maximum gives 0, not undefined.
  Health = std::max(0.0f, std::min(Health + Regeneration * Time::deltaTime(), MaxHealth));
}

void CharacterHealth::OnHit(const Hit& hit) {
  // Hits aimed at someone else are ignored, and so is a hit while health is used up, so it sends
  // no second kOnDead.
  if (hit.Target.Get() != &gameObject() || Health <= 0) return;
  // May go below zero: 10 health and 25 damage give -15, which LateUpdate lifts to at least 0.
  Health -= hit.Damage;
  if (Health > 0) return;
  if (gameObject().CompareTag("Player")) {
    HookRef<MotorMatchEnd> matchEnd;
    matchEnd.FindOn(&gameObject());
    // Recorded before kOnDead goes out, so the killer is known by the time its receivers run.
    if (matchEnd) matchEnd->RecordKiller(hit.Attacker.Get());
  }
  gameObject().SendMessage(kOnDead);
}

void CharacterHealth::Deal(float amount, GameObject* attacker) {
  Hit hit;
  hit.Position = transform().position();
  hit.Damage = amount;
  hit.Attacker.Set(attacker);
  hit.Target.Set(&gameObject());
  // A direct call, not a message: other receivers of kOnHit on this object, such as the motor, do
  // not hear of this damage.
  OnHit(hit);
}

}  // namespace lc
