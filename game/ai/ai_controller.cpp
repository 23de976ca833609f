#include "game/ai/ai_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/ai/gameplay_zone.h"
#include "game/core/enemy_attributes.h"
#include "game/core/gameplay_stats.h"
#include "game/core/hero_attributes.h"
#include "game/hud/marker_projection.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"
#include "game/motor/gun.h"
#include "game/motor/mobile_controller.h"

namespace lc {

namespace {
GameplayZone* ZoneNamed(std::string_view name) {
  GameObject* go = World::Current().Find(name);
  return go ? go->GetComponent<GameplayZone>() : nullptr;
}
}  // namespace

AIController::AIController() {
  // A cover line meets every body on the target's layer: dozens in a crowd of two hundred.
  hits_.reserve(64);
  asked_.coverHits.reserve(64);
  overlaps_.reserve(32);
  spots_.reserve(32);
  // A humanoid body with its guns and floor markers has about fifty renderers.
  renderers_.reserve(64);
  gatherScratch_.reserve(64);
}

void AIController::Reflect(TypeBuilder<AIController>& t) {
  t.Field("Behaviour", &AIController::Behaviour)
      .Field("Fighting", &AIController::Fighting)
      .Field("CharacterDistances", &AIController::CharacterDistances)
      .Field("Cover", &AIController::Cover)
      .Field("View", &AIController::View)
      .Field("WalkingBursts", &AIController::WalkingBursts)
      .Field("CoveredApproachBursts", &AIController::CoveredApproachBursts)
      .Field("CoveredFightingBursts", &AIController::CoveredFightingBursts)
      .Field("environmentLayer", &AIController::environmentLayer, "layer bits")
      .Field("enemyVisibilityMask", &AIController::enemyVisibilityMask,
             "layer bits the sight ray ignores");
}

NavMeshAgent* AIController::Agent() const {
  return agent.Get();
}
GameplayZone* AIController::OffScreenZone() const {
  return _offScreenZone.Get();
}

void AIController::Start() {
  World& world = World::Current();
  if (GameObject* manager = world.Find("GameManager"))
    gameManager.Set(manager->GetComponent<GameplayStats>());
  if (gameManager) offscreenAccuracyModifier = gameManager->aiOffscreenAccuracyPenalty;

  myCollider.Set(GetComponent<CapsuleCollider>());
  _enemyAttributes.Set(GetComponent<EnemyAttributes>());
  motor.Set(GetComponent<CharacterMotor>());
  agent.Set(GetComponent<NavMeshAgent>());

  _visibleZone.Set(ZoneNamed("Aiming"));
  _placementZone.Set(ZoneNamed("Middle Zone"));
  _offScreenZone.Set(ZoneNamed("Far Zone"));

  if (_enemyAttributes) coverChance = _enemyAttributes->Cover();
  if (gameManager) {
    _progressDecayRate = gameManager->aiProgressDecayRate;
    _progressOffscreenDecayModifier = gameManager->aiProgressOffscrenDecayModifier;
    _maxFireArch = gameManager->aiMaxFireArch;
  }
  _fireArch = _maxFireArch;

  maxSpeed = 0;
  burstCountGoal = 0;
  timesFired = 0;
  isVisible = false;
  lastRecordedPosition = Vec3(0);
  lastFramePosition = Vec3(0);

  enemyVisibilityMask = ~enemyVisibilityMask;

  _player.Set(world.FindWithTag("Player"));
  if (_player) {
    _playerMotor.Set(_player->GetComponent<CharacterMotor>());
    heroStats.Set(_player->GetComponent<HeroAttributes>());
    _playerController.Set(_player->GetComponent<MobileController>());
  }

  visible = false;
  SwitchRenderers(false);
  if (PhysicsWorld* physics = PhysicsWorld::CurrentOrNull()) physics->queryPass().Add(*this);
}

// ---- formulas

float AIController::progressAiming(float archSize, float narrowingSpeed) {
  _progress += narrowingSpeed / archSize * 100;
  return _progress;
}

// The angle still left to close: at 40 on the meter and an arc of 30 it is 0.6 * 30 = 18 degrees.
// An even shotSide keeps the sign, an odd one turns the aim to the other side.
float AIController::aim(float archSize, int shotSide) const {
  return (100 - _progress) / 100 * archSize * std::pow(-1.0f, static_cast<float>(shotSide));
}

void AIController::ResetProgress(bool resetFireCount) {
  _progress = 0;
  if (resetFireCount) timesFired = 0;
}

int AIController::BurstStep() const {
  // A burst count below 1 is a tuning error; one step over the whole meter keeps the rules sane.
  const int count = _enemyAttributes ? std::max(1, _enemyAttributes->BurstCount()) : 1;
  // Integer division: a count of 4 gives steps of 25, a count of 3 gives 33. Above 100 the
  // quotient is 0 and is raised to 1, so callers can divide by it.
  return std::max(1, 100 / count);
}

bool AIController::GunInFarZone() const {
  if (farZone_ != Memo::kOff) return farZone_ == Memo::kYes;
  return IsFarZoneGun(motor ? motor->GetGun() : nullptr);
}

bool AIController::IsFarZoneGun(const Gun* gun) const {
  return gun && _offScreenZone && gun->zone.Get() == &_offScreenZone->gameObject();
}

bool AIController::PlayerShieldedFrom(const GameObject& attacker) {
  return _playerMotor && _player && _playerMotor->IsInCover() &&
         CheckEnemyCoverHit(attacker, *_player);
}

bool AIController::PlayerShieldedFromMe() {
  if (shielded_ == Memo::kOff) return PlayerShieldedFrom(gameObject());
  if (shielded_ == Memo::kUnasked)
    shielded_ = PlayerShieldedFrom(gameObject()) ? Memo::kYes : Memo::kNo;
  return shielded_ == Memo::kYes;
}

const GameplayZone* AIController::ZoneOf(const Gun& gun) {
  const GameObject* zoneObject = gun.zone.Get();
  if (!zoneObject) return nullptr;
  if (zoneObject->handle() != gunZoneObject_ || !gunZone_) {
    gunZoneObject_ = zoneObject->handle();
    gunZone_.Set(zoneObject->GetComponent<GameplayZone>());
  }
  return gunZone_.Get();
}

Vec2 AIController::ScreenPoint(const Vec3& world) const {
  const Camera* camera = Camera::main();
  if (!camera) return Vec2(-1e9f);  // no camera: nothing is on screen
  return ScreenPointInFront(*camera, world).value_or(Vec2(-1e9f));
}

// ---- per frame

void AIController::Update() {
  if (!_playerMotor || !_playerMotor->IsAlive || !motor) return;
  CharacterMotor& m = *motor;
  if (!m.IsAlive) {
    if (m.CurrentWeapon != 0 && m.IsGrounded() && !m.IsChangingWeapon()) m.InputWeapon(0);
    return;
  }

  if (NavMeshAgent* a = agent.Get()) {
    // Only changes reach the agent: each one re-tunes its crowd entry.
    if (!a->enabled()) a->SetEnabled(true);
    if (a->speed() != m.motorSpeed) a->SetSpeed(m.motorSpeed);
    if (const CapsuleCollider* capsule = myCollider.Get()) {
      if (a->radius() != capsule->radius() + 0.1f) a->SetRadius(capsule->radius() + 0.1f);
      if (a->height() != capsule->height()) a->SetHeight(capsule->height());
    }
    a->SetUpdatePosition(true);
    a->SetUpdateRotation(true);
    a->SetUpdateUpAxis(true);
    a->SetAutoBraking(true);
  }

  const int weaponCount = static_cast<int>(m.Weapons.size());
  Fighting.WeaponToUse = std::clamp(Fighting.WeaponToUse, 0, weaponCount);
  m.InputWeapon(Fighting.WeaponToUse);

  // Nothing else reloads an enemy's gun: with an empty clip its burst would never end and the
  // meter would stay frozen, so it reloads as the player's controller does.
  const Gun* gun = m.GetGun();
  if (gun && gun->IsClipEmpty() && !gun->IsReloading()) m.InputReload();
  farZone_ = IsFarZoneGun(gun) ? Memo::kYes : Memo::kNo;

  // Nothing moves during the update: the cover test's answer holds until it ends.
  shielded_ = Memo::kUnasked;
  // Has to run before UpdateTargeting, which reads the visible and canSeePlayer flags set in it.
  // The insidePlacementZone it tests is refreshed further down, so here it still holds the
  // previous update's answer.
  _isAllowedToFire = canEngagePlayer(m, *_playerMotor);

  const PlayerReading player =
      ReadPlayer(heroStats.Get(), _playerController.Get(), _playerMotor.Get(), gameManager.Get());
  UpdateTargeting(player, gun);

  const Vec3 position = transform().position();
  Vec3 v = _target - position;
  v.y = 0;
  // Within 2 units the look point is pushed out in the same direction at the target's height: with
  // v of length 0.5 it lies 0.5 + 2 * 0.5 = 1.5 away.
  m.SetLookTarget(glm::length(v) < 2 ? _target + 2.0f * v : _target);
  m.SetFireTarget(_currentTarget);

  insidePlacementZone = _placementZone && _placementZone->isInside(ScreenPoint(position));

  _situation = updateSituation(_situation);
  UpdateState();

  // Taken after the state step, because StandStill measures how far the enemy moved since the end
  // of the previous update.
  lastFramePosition = transform().position();
  // No return lies between setting the two memos and here. A new early exit would have to switch
  // them off as well, or later callers would get this update's answers.
  shielded_ = Memo::kOff;
  farZone_ = Memo::kOff;
}

void AIController::UpdateTargeting(const PlayerReading& player, const Gun* gun) {
  CharacterMotor& m = *motor;
  const float dt = Time::deltaTime();
  const GameplayStats* stats = gameManager.Get();
  float defense = player.defense;
  float accuracy = _enemyAttributes ? _enemyAttributes->Accuracy() : 0;
  if (const Gun* playerGun = _playerMotor->GetGun(); gun && playerGun) {
    defense *= playerGun->DefenseModifier;
    accuracy *= gun->AccuracyModifier;
    if (GunInFarZone() && !visible) accuracy *= offscreenAccuracyModifier;
  }

  if (_isAllowedToFire) {
    // Nothing in this branch changes the weapon or starts a reload.
    const bool gunReady = m.IsGunReady();
    _target = _playerMotor->Head();
    // While the meter stays full the burst is set back to one shot on each update, so a shot that
    // could not hit, say because the player dodged, is followed by another try.
    if (_progress >= 100) {
      _currentTarget = _target;
      burstCountGoal = 1;
    }
    // A zero defense or accuracy (unset attributes, broken tuning) would make the growth
    // infinite or undefined: such an enemy's meter holds instead. The defense only counts when
    // the meter can grow, so the cover ray behind it is cast only then.
    const bool canGrow = gunReady && burstCountGoal == 0 && _progress < 100 && accuracy > 0;
    // Cover that does not shield the player from this enemy gives no bonus against it.
    if (canGrow && _playerMotor->IsInCover() && !PlayerShieldedFromMe())
      defense -= stats ? stats->heroRegularCoverDefense : 10;
    // A cover deduction as large as the defense also leaves the meter where it is. Otherwise less
    // defense means faster growth: with a maximum arc of 30 and accuracy 5, defense 25 narrows 1.2
    // degrees a second and defense 15 narrows 2.
    if (canGrow && defense > 0) {
      _fireArch = fireArchGeneration(_maxFireArch, player.speed, stats ? stats->heroTopSpeed : 8);
      _narrowingSpeed = narrowingSpeedCalculation(_maxFireArch, defense, accuracy) * dt;
      progressAiming(_fireArch, _narrowingSpeed);
      CalcFireTime();
    }

    // The ray finds where a miss lands: at 50 on the meter and an arc of 30 it is turned 15
    // degrees about the vertical axis. With isVisible off it starts 5 units from the player on the
    // enemy's side instead of at the enemy's head.
    if (Behaviour.CanFire && burstCountGoal >= 1) {
      const float angle = aim(_fireArch, 0);
      const Vec3 playerPos = _player->transform().position();
      const Vec3 enemyPos = transform().position();
      Vec3 origin;
      if (isVisible) {
        origin = m.Head();
      } else {
        Vec3 n = enemyPos - playerPos;
        n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 0, 1);
        origin = Vec3(playerPos.x + 5 * n.x, enemyPos.y + 2, playerPos.z + 5 * n.z);
      }
      const Vec3 aimPoint(_target.x, playerPos.y, _target.z);
      const Vec3 direction = glm::angleAxis(glm::radians(angle), kUp) * (aimPoint - origin);
      RaycastHit hit;
      // The length check keeps normalize from dividing by zero. If the ray strikes nothing, the
      // fire point and MissTarget keep their earlier values.
      if (glm::length(direction) > 0 && Physics::Raycast(origin, glm::normalize(direction), hit)) {
        _currentTarget = hit.point;
        MissTarget.Set(hit.gameObject());
      }
      if (canSeePlayer && gunReady) {
        m.InputZoom();
        m.InputFire();
      }
    }
  } else {
    MissTarget.Reset();
    _target = agent ? agent->steeringTarget() : transform().position();
    _currentTarget = _target;
    if (_progress > 0) {
      if (GunInFarZone()) {
        // With the default rates and an AccuracyModifier of 1 this drains 3 * 10 * 1.1 = 33 a
        // second, with 0.6 it drains 45, against 3 for other guns. gun is not null here, as
        // GunInFarZone() is true only with a gun in hand.
        _progress -= dt * _progressDecayRate * _progressOffscreenDecayModifier *
                     (1 - gun->AccuracyModifier + 1.1f);
      } else {
        _progress -= _progressDecayRate * dt;
      }
    } else {
      // The drain can step below 0; the next update that comes through here brings it back.
      _progress = 0;
    }
  }
}

// ---- engagement

bool AIController::canEngagePlayer(CharacterMotor& enemy, CharacterMotor& player) {
  const Vec2 s = ScreenPoint(enemy.Body());
  RaycastHit hit;
  if (&enemy == motor.Get() && &player == _playerMotor.Get() && Answered()) {
    if (!asked_.sees) return false;
    hit = asked_.sight;
  } else {
    const SightLine line = SightLineBetween(enemy, player);
    if (line.distance <= 0 ||
        !Physics::Raycast(line.from, line.direction, hit, line.distance, enemyVisibilityMask))
      return false;
  }

  const GameObject* struck = hit.gameObject();
  canSeePlayer = struck && struck->CompareTag("Player");
  visible = _visibleZone && _visibleZone->isInside(s) && canSeePlayer;
  SwitchRenderers(visible);

  const Gun* gun = enemy.GetGun();
  if (!gun) return false;

  if (Behaviour.OnlyFireWhenSeen) {
    const GameplayZone* zone = ZoneOf(*gun);
    return canSeePlayer && zone && zone->isInside(s);
  }
  // The cover ray is the costly part: it is cast only where its answer can change the result
  // (an enemy that does not see the player, or stands inside the placement zone, never fires).
  if (GunInFarZone()) {
    if (!canSeePlayer) return false;
    if (visible && insidePlacementZone) return true;
    return !PlayerShieldedFromMe();
  }
  return canSeePlayer;
}

bool AIController::CheckEnemyCoverHit(const GameObject& attacker, const GameObject& target) {
  // The target is nearly always the player or this enemy, whose motors are at hand.
  const CharacterMotor* targetMotor = nullptr;
  if (const CharacterMotor* p = _playerMotor.Get(); p && &p->gameObject() == &target)
    targetMotor = p;
  else if (const CharacterMotor* own = motor.Get(); own && &own->gameObject() == &target)
    targetMotor = own;
  else
    targetMotor = target.GetComponent<CharacterMotor>();
  const lc::Cover* cover = targetMotor ? targetMotor->GetCover() : nullptr;
  const GameObject* coverObject = cover ? &cover->gameObject() : nullptr;
  if (&attacker == &gameObject() && &target == _player.Get() && Answered() && asked_.coverCast &&
      asked_.coverObject == coverObject)
    return !asked_.coverHasLength || CoverMetFirst(asked_.coverHits, coverObject, target);
  return CoverStandsBetween(attacker, target, coverObject, hits_);
}

// ---- bursts and the hit

void AIController::CalcFireTime() {
  const int step = BurstStep();
  const int a = static_cast<int>(std::floor(_progress / static_cast<float>(step)));
  if (a > timesFired) {
    timesFired = a;
    const PlayerReading player =
        ReadPlayer(heroStats.Get(), _playerController.Get(), _playerMotor.Get(), gameManager.Get());
    if (player.hasMovement || (GunInFarZone() && !visible) || PlayerShieldedFromMe()) {
      RandomizeBurstCount();
      return;
    }
  }
  if (a < timesFired) timesFired = a;
  burstCountGoal = 0;
}

// A burst range of 4 gives the bounds 3 and 7 in full automatic (4 * 1.8 = 7.2, rounded down) and
// 1 and 4 in semi-automatic. Other fire modes, or no gun, leave the goal as it was, which is 0
// when UpdateTargeting leads here, so the meter grows on.
void AIController::RandomizeBurstCount() {
  const Gun* gun = motor ? motor->GetGun() : nullptr;
  if (!gun) return;
  const int range = _enemyAttributes ? _enemyAttributes->BurstRange() : 0;
  switch (gun->GetCurrentFireMode()) {
    case WeaponCurrentFireMode::FullAutomatic:
      burstCountGoal = Random::Range(3, static_cast<int>(std::floor(range * 1.8f)));
      break;
    case WeaponCurrentFireMode::SemiAutomatic:
      burstCountGoal = Random::Range(1, range);
      break;
    default:
      break;
  }
}

GunShotOrder AIController::TakeShot() {
  GunShotOrder order;
  --burstCountGoal;
  order.killTarget = CheckPlayerHit();
  order.missTarget = MissTarget.Get();
  // Read after the decision: the hit resets the meter, so only the misses near it stray.
  order.stray = gameManager && _progress >= gameManager->aiStrayShotWarningPercentage;
  order.aim = _currentTarget;
  return order;
}

GameObject* AIController::CheckPlayerHit() {
  const int count = _enemyAttributes ? std::max(1, _enemyAttributes->BurstCount()) : 1;
  const int a = static_cast<int>(std::floor(_progress / static_cast<float>(BurstStep())));
  // Rounding can put the last step below 100: with a count of 3 a shot hits from 3 * 33 = 99.
  // While the player is in combat or dodging the shot misses and the meter is kept. A hit empties
  // the meter, so this must be asked once per shot.
  if ((a < count && _progress < 100) || !_playerMotor || _playerMotor->inCombat ||
      _playerMotor->inDodge)
    return nullptr;
  timesFired = 0;
  _progress = 0;
  return _player.Get();
}

}  // namespace lc
