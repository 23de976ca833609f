/*
 * Flies a pooled bullet in a straight line, with no collision test, and delivers its hit at the
 * end. Start fetches the speed and the pool from the GameManager object, OnEnable rewinds the
 * flown length, and Update advances the bullet until Arrive sends the hit, plays the sounds and
 * gives the bullet back.
 */
#include "game/motor/projectile.h"

#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/bullet_manager.h"
#include "game/motor/character_motor.h"
#include "game/motor/motor_hooks.h"
#include "game/motor/motor_messages.h"
#include "game/motor/motor_sounds.h"

namespace lc {

void Projectile::Reflect(TypeBuilder<Projectile>& t) {
  t.Field("Speed", &Projectile::Speed, "metres per second, > 0; set from projectileSpeed")
      .Field("Distance", &Projectile::Distance, "metres; set by the gun")
      .Field("Direction", &Projectile::Direction, "unit; set by the gun")
      .Field("strayShot", &Projectile::strayShot)
      .Field("critical", &Projectile::critical);
}

void Projectile::Start() {
  if (const GameObject* manager = World::Current().Find("GameManager")) {
    if (const auto* stats = manager->GetComponent<GameplayStats>()) Speed = stats->projectileSpeed;
    bulletMgn.Set(manager->GetComponent<BulletManager>());
  }
  _path = 0;
}

void Projectile::OnEnable() {
  // Without this, a reused bullet would keep the length of its last flight and arrive early.
  _path = 0;
}

void Projectile::Update() {
  const float step = Speed * Time::deltaTime();
  transform().SetPosition(transform().position() + Direction * step);
  _path += step;
  // The flight ends on the first frame that reaches Distance, so the last step can overshoot: at
  // 100 m/s and 0.02 s frames, a 5 m flight ends at 6 m.
  if (_path >= Distance) Arrive();
}

void Projectile::Arrive() {
  GameObject* attacker = Hit.Attacker.Get();
  const CharacterMotor* attackerMotor =
      attacker ? attacker->GetComponent<CharacterMotor>() : nullptr;
  GameObject* victim = KillTarget.Get();
  GameObject* scenery = Target.Get();
  // The shooter is checked on arrival, not when firing; one that is gone or has no motor counts as
  // dead.
  if (victim && attackerMotor && attackerMotor->IsAlive) {
    if (attacker->CompareTag("Player")) {
      HookRef<ProjectileHitMarker> marker;
      marker.FindOn(victim);
      if (marker) marker->SetCriticalHit(critical);
    }
    victim->SendMessage(kOnHit, Hit);
  } else if (scenery && !scenery->CompareTag("Enemy") && !scenery->CompareTag("Player")) {
    // A dead shooter's kill is void; what is left is the scenery it was aimed at, if any.
    scenery->SendMessage(kOnHit, Hit);
  }
  if (strayShot) PlayMotorSound("Ricochet", transform().position());
  if (critical) PlayMotorSound("Critical", transform().position());
  // With no pool to return to, the bullet is only switched off, not destroyed.
  if (BulletManager* manager = bulletMgn.Get()) {
    manager->CollectBullet(gameObject());
  } else {
    gameObject().SetActive(false);
  }
}

}  // namespace lc
