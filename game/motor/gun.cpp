/*
 * Fires a weapon from the request and the permission that Fire and Allow leave behind. LateUpdate
 * turns them into shots at the gun's rate, then settles the recoil and the laser. A shot goes
 * through FireOneShot, which takes its outcome from the player's controller or the enemy AI and
 * loads it into a pooled bullet. Reloading runs beside this as a timed routine that fills the clip
 * at its end.
 */
#include "game/motor/gun.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "game/core/gameplay_stats.h"
#include "game/core/score_manager.h"
#include "game/motor/bullet_manager.h"
#include "game/motor/character_motor.h"
#include "game/motor/mobile_controller.h"
#include "game/motor/motor_hooks.h"
#include "game/motor/motor_messages.h"
#include "game/motor/motor_sounds.h"
#include "game/motor/projectile.h"

namespace lc {

WeaponCurrentFireMode InitialFireMode(WeaponFireMode mode) {
  switch (mode) {
    case WeaponFireMode::OnlyAuto:
      return WeaponCurrentFireMode::FullAutomatic;
    case WeaponFireMode::Charge:
      return WeaponCurrentFireMode::Charge;
    case WeaponFireMode::OnlySemi:
    case WeaponFireMode::SelectFire:
      break;
  }
  return WeaponCurrentFireMode::SemiAutomatic;
}

void Gun::Reflect(TypeBuilder<Gun>& t) {
  t.Field("Name", &Gun::Name)
      .Field("ClipSize", &Gun::ClipSize, "shots, >= 0")
      .Field("Clip", &Gun::Clip, "shots left, 0..ClipSize")
      .Field("ReloadTime", &Gun::ReloadTime, "seconds, >= 0")
      .Field("fireMode", &Gun::fireMode)
      .Field("currentFireMode", &Gun::currentFireMode, "derived from fireMode on the first frame")
      .Field("canCombo", &Gun::canCombo)
      .Field("zone", &Gun::zone, "set by the character motor from the weapon type")
      .Field("Rate", &Gun::Rate, "shots per second, > 0")
      .Field("Distance", &Gun::Distance, "metres")
      .Field("Damage", &Gun::Damage)
      .Field("HitCooldown", &Gun::HitCooldown, "seconds")
      .Field("FireOnMobileAim", &Gun::FireOnMobileAim)
      .Field("ManageLaserAlpha", &Gun::ManageLaserAlpha)
      .Field("Aim", &Gun::Aim, "object at the muzzle")
      .Field("RecoilSettings", &Gun::RecoilSettings)
      .Field("AccuracyModifier", &Gun::AccuracyModifier, "factor of the aiming radii")
      .Field("DefenseModifier", &Gun::DefenseModifier)
      .Field("rechamberDelay", &Gun::rechamberDelay, "seconds")
      .Field("wieldMode", &Gun::wieldMode)
      .Field("weaponSlot", &Gun::weaponSlot)
      .Field("killReward", &Gun::killReward, "points")
      .Field("SemiAutomaticIcon", &Gun::SemiAutomaticIcon, "sprite name")
      .Field("FullAutomaticIcon", &Gun::FullAutomaticIcon, "sprite name")
      .Field("FullAutoRate", &Gun::FullAutoRate, "shots per second")
      .Field("SemiAutoRate", &Gun::SemiAutoRate, "shots per second")
      .Field("Character", &Gun::Character, "owner; empty: the character above the gun")
      .Field("laser", &Gun::laser, "empty: the first line renderer on the gun or below it");
  t.On(kOnReloadStart, &Gun::OnReloadStart);
}

void Gun::Start() {
  // Rate is left alone here; a select-fire gun takes SemiAutoRate or FullAutoRate from its first
  // switch on.
  currentFireMode = InitialFireMode(fireMode);
  FindReferences();
}

void Gun::FindReferences() {
  // Start and FireOneShot both come here, but the search runs once: what it does not find then is
  // not looked for again.
  if (referencesFound_) return;
  referencesFound_ = true;
  World& world = World::Current();
  if (const GameObject* manager = world.Find("GameManager")) {
    _gameManager.Set(manager->GetComponent<GameplayStats>());
    _scoreManager.Set(manager->GetComponent<ScoreManager>());
    bulletMgn.Set(manager->GetComponent<BulletManager>());
  }
  primarySlot.Set(world.Find("Primary Weapon"));
  secondarySlot.Set(world.Find("Secondary Weapon"));
  if (!Character) {
    if (const auto* owner = gameObject().GetComponentInParent<CharacterMotor>())
      Character.Set(&owner->gameObject());
  }
  if (!laser) laser.Set(gameObject().GetComponentInChildren<LineRenderer>(true));
}

void Gun::ChangeFireMode() {
  if (fireMode != WeaponFireMode::SelectFire) return;
  if (currentFireMode == WeaponCurrentFireMode::FullAutomatic) {
    currentFireMode = WeaponCurrentFireMode::SemiAutomatic;
    // LateUpdate works the period out from Rate anew, so the switch needs nothing else: with the
    // default rates it goes between 0.25 s and 0.1 s a shot.
    Rate = static_cast<float>(SemiAutoRate);
  } else if (currentFireMode == WeaponCurrentFireMode::SemiAutomatic) {
    currentFireMode = WeaponCurrentFireMode::FullAutomatic;
    Rate = static_cast<float>(FullAutoRate);
  }
  PlayMotorSound("GunClick", transform().position());
}

void Gun::LateUpdate() {
  const float dt = Time::deltaTime();
  if (_hitWait >= 0) _hitWait -= dt;

  // A dead hand holds its fire: the motor stops renewing Allow once its character dies, and a
  // request from the last living frame would otherwise go off a few frames later, scoring (or
  // landing) a shot nobody fired.
  GameObject* owner = Character.Get();
  if (resolvedOwner_.Get() != owner) ResolveOwner(owner);
  const CharacterMotor* ownerMotor = ownerMotor_.Get();
  const bool ownerDead = ownerMotor && !ownerMotor->IsAlive;
  if (ownerDead) fireRequested_ = false;

  // Firing starts and stops.
  const bool firing = fireRequested_ && allowed_;
  // The messages mark changes, not frames. The state is stored even without an owner, so one
  // assigned later gets no start message for firing already under way.
  if (firing != _wasAllowedAndFiring && owner)
    owner->SendMessage(firing ? kOnStartGunFire : kOnStopGunFire);
  _wasAllowedAndFiring = firing;

  _recoilIntensity -= 10 * dt;
  // The angle moves before this frame's shots are counted, so their kick shows from the next frame
  // on.
  UpdateRecoil(dt);

  // Shots at the rate: a frame longer than the period lets several leave, each one period later
  // than the one before it. A semi-automatic trigger pull is one shot however long the frame.
  _fireWait -= dt;
  if (firing && Rate > 0) {
    const float period = 1.0f / Rate;
    // For a gun too fast to settle between shots, the second half of the wait adds 20 a second
    // against the drain of 10, so the kick builds again before the next shot. At 10 shots a second
    // the period of 0.1 s is below the default 0.25 s of attack and decay, and this starts with
    // under 0.05 s left.
    if (_fireWait < period / 2 && period < RecoilSettings.AttackTime + RecoilSettings.DecayTime)
      _recoilIntensity += 20 * dt;
    float lateness = 0;
    // In full-automatic fire at 10 shots a second, a wait of -0.25 gives three shots with lateness
    // 0, 0.1 and 0.2 and ends at 0.05. With an empty clip the wait still moves on by whole
    // periods, so the loop ends without a shot.
    while (_fireWait < 0) {
      const bool shot = Clip > 0;
      if (shot) {
        gameObject().SendMessage(kOnFire, lateness);
        _recoilIntensity += RecoilSettings.Strength;
        FireOneShot();
        // The round is spent even when FireOneShot finds no free bullet.
        --Clip;
      }
      _fireWait += period;
      lateness += period;
      fireRequested_ = false;
      if (shot && currentFireMode != WeaponCurrentFireMode::FullAutomatic) break;
    }
  }
  // A request made while the gun may not fire (reloading, changing weapons) is void: kept, it
  // would go off after the reload as a shot nobody decided.
  if (!allowed_) fireRequested_ = false;
  _recoilIntensity = std::clamp(_recoilIntensity, 0.0f, 1.0f);
  // Time still owed is dropped, so an idle gun does not save up shots. A semi-automatic gun that
  // broke out of the loop at -0.35 starts again from 0 and can fire on the next frame's request.
  _fireWait = std::max(_fireWait, 0.0f);

  UpdateLaser(dt, ownerMotor, ownerController_.Get());
}

void Gun::ResolveOwner(GameObject* owner) {
  resolvedOwner_.Set(owner);
  ownerMotor_.Set(owner ? owner->GetComponent<CharacterMotor>() : nullptr);
  ownerController_.Set(owner ? owner->GetComponent<MobileController>() : nullptr);
}

void Gun::UpdateRecoil(float dt) {
  // The kick follows the intensity, building over AttackTime and settling over DecayTime.
  const float target = _recoilIntensity * RecoilSettings.Limit * RecoilSettings.UpForce;
  const float time = target > recoilAngle_ ? RecoilSettings.AttackTime : RecoilSettings.DecayTime;
  // The speed is set for a full swing: the default 6 degrees rise at 120 degrees a second and
  // settle at 30, so a smaller kick takes less than the stated time. A time of 0 would divide by
  // zero; the huge speed makes the angle jump to its target instead.
  const float speed = time > 0 ? RecoilSettings.Limit / time : 1e9f;
  recoilAngle_ = MoveTowards(recoilAngle_, target, speed * dt);
}

void Gun::UpdateLaser(float dt, const CharacterMotor* motor, const MobileController* controller) {
  bool aiming = false;
  if (motor && motor->IsAlive) {
    // An owner with a controller lights the laser by aiming, before any shot; one without lights
    // it by firing.
    aiming = controller ? controller->HasAiming : _wasAllowedAndFiring;
  }
  // Full brightness takes a third of a second to reach and an eighth to lose.
  _laserIntensity = std::clamp(_laserIntensity + (aiming ? 3 * dt : -8 * dt), 0.0f, 1.0f);
  if (ManageLaserAlpha) {
    if (LineRenderer* line = laser.Get()) line->color.a = _laserIntensity;
  }
}

Vec3 Gun::AimOrigin() const {
  if (const GameObject* muzzle = Aim.Get()) return muzzle->transform().position();
  return transform().position();
}

void Gun::FireOneShot() {
  FindReferences();
  GameObject* owner = Character.Get();
  CharacterMotor* motor = owner ? owner->GetComponent<CharacterMotor>() : nullptr;
  GameObject* killTarget = nullptr;
  GameObject* missTarget = nullptr;
  bool critical = false;
  bool stray = false;
  // This is the aim unless an AI order replaces it below; without a motor it lies straight ahead
  // at the gun's reach.
  Vec3 aimPoint = motor ? motor->FireTarget() : AimOrigin() + transform().forward() * Distance;

  if (MobileController* controller = gameObject().GetComponentInParent<MobileController>()) {
    // The player: the shot order is consumed by this shot.
    killTarget = controller->KillTarget.Get();
    missTarget = controller->MissTarget.Get();
    critical = controller->Critical;
    stray = controller->StrayShot;
    // Cleared at once, so the next shot cannot repeat this kill or its score.
    controller->KillTarget.Reset();
    controller->MissTarget.Reset();
    controller->Critical = false;
    controller->StrayShot = false;
    ScoreManager* score = _scoreManager.Get();
    // A stray shot costs points but leaves the combo alone, while a plain miss resets the combo
    // and costs no points.
    if (stray) {
      if (score) score->SubtractScore(300);
    } else if (!killTarget) {
      if (motor) motor->ResetCombo();
    } else {
      // The combo is updated before the score reads comboCount, so swapping the two would score
      // this kill with the old count.
      if (motor) motor->AddCombo();
      if (score)
        score->AddKillScore(killTarget, killReward, critical, motor ? motor->comboCount : 1);
    }
  } else {
    HookRef<GunAIShooter> ai;
    // The search climbs from the gun itself and stops at the nearest shooter.
    for (const Transform* t = &transform(); t && !ai; t = t->parent()) ai.FindOn(&t->gameObject());
    if (ai) {
      // TakeShot also counts the shot against the burst, so it must be called just once here.
      const GunShotOrder order = ai->TakeShot();
      killTarget = order.killTarget;
      missTarget = order.missTarget;
      stray = order.stray;
      aimPoint = order.aim;
    }
  }

  BulletManager* bullets = bulletMgn.Get();
  GameObject* bullet = bullets ? bullets->GetBullet() : nullptr;
  Projectile* projectile = bullet ? bullet->GetComponent<Projectile>() : nullptr;
  if (!projectile) return;  // every bullet in flight: the shot is dropped
  const Vec3 origin = AimOrigin();
  const Vec3 toAim = aimPoint - origin;
  bullet->transform().SetParent(nullptr, true);
  bullet->transform().SetPosition(origin);
  // A zero vector has no direction to face, so a bullet starting on its aim point keeps the
  // rotation it had.
  if (Magnitude(toAim) > 0) bullet->transform().SetForward(toAim);
  // This is the way to the aim point, not the gun's reach: 12 for a point 12 metres off, even with
  // a reach of 100.
  projectile->Distance = Magnitude(toAim);
  projectile->Direction = Normalized(toAim);
  projectile->KillTarget.Set(killTarget);
  // A bullet carries a victim or a missed target, not both; the victim wins.
  projectile->Target.Set(killTarget ? nullptr : missTarget);
  // Bullets are reused, so the record of the last flight is wiped before the new values go in.
  projectile->Hit = {};
  projectile->Hit.Position = aimPoint;
  projectile->Hit.Damage = Damage;
  projectile->Hit.Attacker.Set(owner);
  projectile->Hit.Target.Set(killTarget);
  projectile->critical = critical;
  projectile->strayShot = stray;
  // Activation comes last so that the projectile wakes with its whole order in place.
  bullet->SetActive(true);
}

void Gun::OnDisable() {
  // A reload cut short leaves the clip as it was.
  if (reloadRoutine_.IsValid()) StopRoutine(reloadRoutine_);
  reloading_ = false;
  reloadRoutine_ = {};
}

void Gun::OnReloadStart() {
  // A second request during a reload would otherwise start a second routine and lose the handle of
  // the first.
  if (reloading_ || Clip >= ClipSize) return;
  // Filling at once needs no routine, so reloading_ stays false on this path.
  if (ReloadTime <= 0 || !isActiveAndEnabled()) {
    Reload();
    return;
  }
  reloading_ = true;
  reloadRoutine_ = StartRoutine(ReloadRoutine(this, ReloadTime));
}

// The routine holds a plain pointer to the gun across the wait, and OnDisable stops it through
// reloadRoutine_.
Routine Gun::ReloadRoutine(Gun* self, float seconds) {
  co_await WaitSeconds(seconds);
  self->Reload();
  self->reloading_ = false;
  // Dropping the handle keeps a later OnDisable from stopping a routine that has already finished.
  self->reloadRoutine_ = {};
}

}  // namespace lc
