#include "game/controls/aiming_base.h"

#include <algorithm>

#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/ai/gameplay_zone.h"
#include "game/core/enemy_attributes.h"
#include "game/core/gameplay_stats.h"
#include "game/hud/marker_projection.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"
#include "game/motor/mobile_controller.h"
#include "game/services/analytics_event.h"
#include "game/spawning/enemy_spawn.h"

namespace lc {

namespace {
constexpr float kProbeDistance = 1000;

// The braces fill AimTuning by position, so this order must match the order of its fields; they
// are all floats and a swap would still compile.
AimTuning AimTuningOf(const GameplayStats& stats) {
  return {stats.normalHitRadius, stats.criticalHitRadius, stats.playerAccuracyMovementPenalty,
          stats.strayShotRadiusModifier};
}

Vec3 HeadOf(const GameObject& enemy) {
  const auto* motor = enemy.GetComponent<CharacterMotor>();
  return motor ? motor->Head() : enemy.transform().position();
}
}  // namespace

// Defense shrinks the critical radius in proportion, so hit and critical reach zero at the same
// defense. With the default tuning, modifier 1 and defense 10, hit is 60 - 10 = 50, critical 30 -
// 0.5 * 10 = 25 and stray 50 * 1.6 = 80; moving makes them 35, 17.5 and 56. Enough defense makes
// the radii negative, and then no distance qualifies. normalHitRadius is a divisor and must not be
// zero.
TapRadii ComputeTapRadii(const AimTuning& tuning, float accuracyModifier, float defense,
                         bool moving) {
  TapRadii r;
  r.hit = accuracyModifier * tuning.normalHitRadius - defense;
  r.critical = accuracyModifier * tuning.criticalHitRadius -
               (tuning.criticalHitRadius / tuning.normalHitRadius) * defense;
  if (moving) {
    r.hit *= tuning.playerAccuracyMovementPenalty;
    r.critical *= tuning.playerAccuracyMovementPenalty;
  }
  r.stray = r.hit * (tuning.strayShotRadiusModifier / 100 + 1);
  return r;
}

AimChoice ChooseTap(const AimTuning& tuning, float accuracyModifier, bool moving,
                    std::span<const AimCandidate> candidates) {
  AimChoice choice;
  // The start value carries neither the gun's modifier nor the movement penalty.
  float best = tuning.normalHitRadius + 1;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const AimCandidate& c = candidates[i];
    const TapRadii r = ComputeTapRadii(tuning, accuracyModifier, c.defense, moving);
    AimKind kind = AimKind::None;
    // Tested from the inside outwards. With radii 30, 60 and 96, a protected enemy 40 pixels away
    // is refused the hit and falls through to a stray.
    if (c.distance <= r.critical) {
      kind = AimKind::Critical;
    } else if (!c.protectedByCover && c.distance <= r.hit) {
      kind = AimKind::Hit;
    } else if (c.distance <= r.stray) {
      kind = AimKind::Stray;
    }
    // With the default tuning best starts at 61, so a lone enemy at 80 pixels is passed over even
    // though its stray radius is 96.
    if (kind == AimKind::None || !(c.distance < best)) continue;
    best = c.distance;
    choice = {static_cast<int>(i), kind};
  }
  return choice;
}

AimChoice ChooseHeld(const AimTuning& tuning, float accuracyModifier, bool moving,
                     std::span<const AimCandidate> candidates) {
  float hit = accuracyModifier * tuning.normalHitRadius;
  if (moving) hit *= tuning.playerAccuracyMovementPenalty;
  const float stray = hit * (tuning.strayShotRadiusModifier / 100 + 1);
  AimChoice choice;
  // List order decides here, not nearness. With radii 60 and 96, distances 80, 50, 10 return index
  // 1 as a hit, and distances 70, 90 return index 1 as a stray.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const float d = candidates[i].distance;
    if (d <= hit) return {static_cast<int>(i), AimKind::Hit};
    if (d <= stray) choice = {static_cast<int>(i), AimKind::Stray};
  }
  return choice;
}

bool CheckEnemyCoverHit(const GameObject& attacker, const GameObject& target,
                        std::vector<RaycastHit>& hits) {
  const auto* motor = target.GetComponent<CharacterMotor>();
  const Cover* cover = motor ? motor->GetCover() : nullptr;
  return cover && CoverStandsBetween(attacker, target, &cover->gameObject(), hits);
}

// ---- AimingBase

AimingBase::AimingBase() = default;
AimingBase::~AimingBase() = default;

void AimingBase::Reflect(TypeBuilder<AimingBase>& t) {
  t.Field("Controller", &AimingBase::Controller, "the player's MobileController")
      .Field("Camera", &AimingBase::Camera, "casts the miss probe; empty: the main camera")
      .Field("misfireMask", &AimingBase::misfireMask, "layers a miss can land on");
}

void AimingBase::Start() {
  World& world = World::Current();
  if (const GameObject* manager = world.Find("GameManager")) {
    _gameManager.Set(manager->GetComponent<GameplayStats>());
    _enemyManager.Set(manager->GetComponent<EnemySpawn>());
  }
  // A HUD is a prefab that cannot point into the level: an empty Controller is the player's.
  if (!Controller)
    if (GameObject* player = world.FindWithTag("Player"))
      Controller.Set(player->GetComponent<MobileController>());
  if (MobileController* controller = Controller.Get()) {
    _playerObject.Set(&controller->gameObject());
    _myMotor.Set(controller->GetComponent<CharacterMotor>());
  }
  currentFireMode = WeaponCurrentFireMode::SemiAutomatic;
  analyticsManager.Set(world.FindWithTag("AnalyticsManager"));
  // A tap weighs every living enemy, never more than the cap, and a ray may cross a crowd of
  // them: room for a full field now, not at the first tap into it.
  const GameplayStats* stats = _gameManager.Get();
  const std::size_t field =
      static_cast<std::size_t>(std::max(stats ? stats->absoluteMaxEnemies : 0, 0));
  candidates_.reserve(std::max<std::size_t>(32, field));
  candidateObjects_.reserve(std::max<std::size_t>(32, field));
  hits_.reserve(std::max<std::size_t>(32, field));
  coverHits_.reserve(std::max<std::size_t>(64, field));
}

bool AimingBase::isInside(Vec2 pixel) const {
  return InsideColliderBounds(FindZoneCollider(gameObject()), pixel);
}

void AimingBase::Update() {
  // Target() therefore reads zero in a frame without a decided shot, while _allowedToFire is not
  // cleared here and keeps the answer of the last evaluation.
  _worldTarget = Vec3(0);
  const CharacterMotor* motor = _myMotor.Get();
  if (!motor || motor->CurrentWeapon < 1) return;
  const bool ready = motor->IsGunReady();
  if (const Gun* gun = motor->GetGun()) currentFireMode = gun->GetCurrentFireMode();
  const Input* input = Input::CurrentOrNull();
  if (!input) return;
  const bool automatic = currentFireMode == WeaponCurrentFireMode::FullAutomatic;
  const bool semi = currentFireMode == WeaponCurrentFireMode::SemiAutomatic;
  if (input->touchSupported()) {
    // The first touch that decides a shot ends the loop, because a later one would overwrite the
    // order on the controller.
    for (int i = 0; i < input->touchCount() && ready; ++i) {
      const Touch& touch = input->GetTouch(i);
      bool decided = false;
      // A semi-automatic tap counts only in its Began frame; if the gun is not ready in that
      // frame, the tap is lost rather than queued.
      if (automatic) {
        decided = processHeld(touch.position);
      } else if (semi && touch.phase == TouchPhase::Began) {
        decided = processTap(touch.position);
      }
      if (decided) break;
    }
  } else if (ready && input->GetMouseButton(0)) {
    if (automatic) {
      processHeld(input->mousePosition());
    } else if (semi && input->GetMouseButtonDown(0)) {
      processTap(input->mousePosition());
    }
  }
}

bool AimingBase::NoShot() {
  _allowedToFire = false;
  return false;
}

// Checks the preconditions of both evaluations: once it returns true, _myMotor and _gameManager
// may be dereferenced without a test. On false, the targets and eye point of the previous
// evaluation stay as they were.
bool AimingBase::BeginEvaluation(Vec2 pixel) {
  const CharacterMotor* motor = _myMotor.Get();
  const GameObject* player = _playerObject.Get();
  if (!isInside(pixel) || !motor || !player || !motor->IsAlive || !_gameManager) return false;
  eye_ = player->transform().position() + kUp * (motor->CurrentHeight() - 0.1f);
  killTarget.Reset();
  missTarget.Reset();
  critical_ = false;
  return true;
}

void AimingBase::CollectCandidates(Vec2 pixel, bool withCover) {
  candidates_.clear();
  candidateObjects_.clear();
  const EnemySpawn* spawner = _enemyManager.Get();
  const lc::Camera* view = lc::Camera::main();
  if (!spawner || !view) return;
  const GameObject* player = _playerObject.Get();
  for (const Ref<GameObject>& entry : spawner->enemies) {
    GameObject* enemy = entry.Get();
    if (!enemy || !enemy->CompareTag("Enemy")) continue;
    const auto* motor = enemy->GetComponent<CharacterMotor>();
    if (!motor || !motor->IsAlive) continue;
    // Line of sight: the first thing between the two eyes must be an enemy (any enemy).
    const Vec3 enemyEye = enemy->transform().position() + kUp * (motor->CurrentHeight() - 0.1f);
    const float length = Magnitude(enemyEye - eye_);
    RaycastHit hit;
    if (length <= 0 ||
        !Physics::Raycast(eye_, (enemyEye - eye_) / length, hit, length,
                          Physics::DefaultRaycastLayers()) ||
        !hit.gameObject() || !hit.gameObject()->CompareTag("Enemy"))
      continue;
    const Vec3 screen = view->WorldToScreenPoint(motor->Body());
    if (!InFrontOfCamera(screen)) continue;  // a point behind projects as a mirror image
    AimCandidate c;
    c.distance = glm::length(Vec2(screen) - pixel);
    if (const auto* attributes = enemy->GetComponent<EnemyAttributes>())
      c.defense = attributes->Defense();
    c.protectedByCover = withCover && motor->coverState().In && player &&
                         CheckEnemyCoverHit(*player, *enemy, coverHits_);
    candidates_.push_back(c);
    candidateObjects_.push_back(enemy);
  }
}

// Finds the nearest visible scenery under the pixel by a minimum search, so the order of hits_
// does not matter. picked is written only when the result is true. With displace the point moves
// up to 0.5 in a random direction, which scatters automatic fire; a tap keeps the exact point.
bool AimingBase::MissProbe(Vec2 pixel, bool displace, Vec3& picked) {
  const lc::Camera* camera = Camera ? Camera.Get() : lc::Camera::main();
  if (!camera) return false;
  const Ray ray = camera->ViewportPointToRay(camera->ScreenToViewportPoint(Vec3(pixel, 0)));
  Physics::RaycastAll(ray, hits_, kProbeDistance, misfireMask);
  float nearest = kProbeDistance;
  bool found = false;
  for (const RaycastHit& h : hits_) {
    const GameObject* object = h.gameObject();
    const auto* renderer = object ? object->GetComponentInChildren<MeshRenderer>(true) : nullptr;
    // Invisible scenery (no renderer, or one switched off) cannot take a miss.
    if (!renderer || !renderer->enabled() || !(h.distance < nearest)) continue;
    nearest = h.distance;
    picked = h.point;
    if (displace) picked += Random::insideUnitSphere() * 0.5f;
    found = true;
  }
  return found;
}

// Casts again from the player's eye, because the camera may see a point that something hides from
// the eye; the shot then lands on that nearer object. A point equal to eye_ gives no direction and
// returns false.
bool AimingBase::EyeRay(const Vec3& towards, RaycastHit& hit) {
  const Vec3 direction = Normalized(towards - eye_);
  if (Magnitude(direction) <= 0) return false;
  return Physics::Raycast(eye_, direction, hit, kProbeDistance, Physics::DefaultRaycastLayers());
}

// Aims at a random point within 1 unit of the enemy's head, casting from the player's head rather
// than from eye_. Whatever the ray meets becomes missTarget, and killTarget is emptied so that a
// stray names no victim. If the ray meets nothing, missTarget is empty too and a newly drawn point
// near the head is returned.
Vec3 AimingBase::StrayAim(GameObject& enemy) {
  const CharacterMotor* player = _myMotor.Get();
  const auto* motor = enemy.GetComponent<CharacterMotor>();
  const Vec3 head = motor ? motor->Head() : enemy.transform().position();
  const Vec3 from = player ? player->Head() : eye_;
  const Vec3 direction = Normalized(head + Random::insideUnitSphere() - from);
  RaycastHit hit;
  killTarget.Reset();
  if (Magnitude(direction) > 0 &&
      Physics::Raycast(from, direction, hit, kProbeDistance, Physics::DefaultRaycastLayers())) {
    missTarget.Set(hit.gameObject());
    return hit.point;
  }
  missTarget.Reset();
  return head + Random::insideUnitSphere();
}

// critical_ goes into the event, so it has to be set before the call. missPoint is read only when
// enemy is null; callers with an enemy pass zero.
void AimingBase::SendShotEvent(const char* name, Vec2 pixel, GameObject* enemy,
                               const Vec3& missPoint) {
  const GameObject* player = _playerObject.Get();
  EventParams data;
  data.Set("coordinates", FormatVector(player ? player->transform().position() : Vec3(0)).view());
  if (enemy) {
    data.Set("tgtCoordinates", FormatVector(enemy->transform().position()).view());
  } else {
    data.Set("tgtCoordinates", FormatVector(missPoint).view());
  }
  data.Set("critical", FormatFlag(critical_));
  data.Set("pixelHit", FormatVector(pixel).view());
  if (enemy) {
    const lc::Camera* view = lc::Camera::main();
    const auto* motor = enemy->GetComponent<CharacterMotor>();
    const Vec3 screen = view && motor ? view->WorldToScreenPoint(motor->Body()) : Vec3(0);
    data.Set("pixelTgt", FormatVector(screen).view());
  } else {
    data.Set("pixelTgt", "NONE");
  }
  SendAnalyticsEvent(analyticsManager.Get(), name, data);
}

// The four order fields are written together, so nothing from an earlier order survives beside the
// new one.
bool AimingBase::DecideShot(const Vec3& point, GameObject* kill, GameObject* miss, bool critical,
                            bool stray) {
  _worldTarget = point;
  if (MobileController* controller = Controller.Get()) {
    controller->KillTarget.Set(kill);
    controller->Critical = critical;
    controller->MissTarget.Set(miss);
    controller->StrayShot = stray;
  }
  _allowedToFire = true;
  return true;
}

// Tries a critical hit or hit, then a stray, then a miss. Unlike processHeld, it needs scenery
// under the finger only for the miss.
bool AimingBase::processTap(Vec2 pixel) {
  if (!BeginEvaluation(pixel)) return NoShot();
  CollectCandidates(pixel, true);
  const Gun* gun = _myMotor->GetGun();
  const bool moving = Controller && Controller->HasMovement;
  const AimChoice choice =
      ChooseTap(AimTuningOf(*_gameManager), gun ? gun->AccuracyModifier : 1, moving, candidates_);
  if (choice.kind == AimKind::Critical || choice.kind == AimKind::Hit) {
    GameObject& enemy = *candidateObjects_[static_cast<std::size_t>(choice.index)];
    killTarget.Set(&enemy);
    critical_ = choice.kind == AimKind::Critical;
    SendShotEvent("semiAutoShotHit", pixel, &enemy, Vec3(0));
    return DecideShot(HeadOf(enemy), &enemy, nullptr, critical_, false);
  }
  if (choice.kind == AimKind::Stray) {
    GameObject& enemy = *candidateObjects_[static_cast<std::size_t>(choice.index)];
    killTarget.Set(&enemy);
    SendShotEvent("semiAutoShotStray", pixel, &enemy, Vec3(0));
    // Has to be a statement of its own before DecideShot: StrayAim sets missTarget, and C++ does
    // not fix the order in which call arguments are evaluated.
    const Vec3 point = StrayAim(enemy);
    return DecideShot(point, nullptr, missTarget.Get(), false, true);
  }
  Vec3 picked;
  RaycastHit hit;
  if (!MissProbe(pixel, false, picked) || !EyeRay(picked, hit)) return NoShot();
  missTarget.Set(hit.gameObject());
  SendShotEvent("semiAutoShotMiss", pixel, nullptr, hit.point);
  return DecideShot(hit.point, nullptr, missTarget.Get(), false, false);
}

bool AimingBase::processHeld(Vec2 pixel) {
  if (!BeginEvaluation(pixel)) return NoShot();
  CollectCandidates(pixel, false);
  const Gun* gun = _myMotor->GetGun();
  const bool moving = Controller && Controller->HasMovement;
  const AimChoice choice =
      ChooseHeld(AimTuningOf(*_gameManager), gun ? gun->AccuracyModifier : 1, moving, candidates_);
  // Even with an enemy under the finger, nothing is fired where no visible scenery is hit.
  Vec3 picked;
  RaycastHit hit;
  if (!MissProbe(pixel, true, picked) || !EyeRay(picked, hit)) return NoShot();
  // From here on the probed point matters only for a miss; the enemy outcomes below work out their
  // own aim point.
  if (choice.kind == AimKind::None) {
    missTarget.Set(hit.gameObject());
    SendShotEvent("autoShotMiss", pixel, nullptr, hit.point);
    return DecideShot(hit.point, nullptr, missTarget.Get(), false, false);
  }
  GameObject& enemy = *candidateObjects_[static_cast<std::size_t>(choice.index)];
  killTarget.Set(&enemy);
  if (choice.kind == AimKind::Stray) {
    SendShotEvent("autoShotStray", pixel, &enemy, Vec3(0));
    const Vec3 point = StrayAim(enemy);
    return DecideShot(point, nullptr, missTarget.Get(), false, true);
  }
  SendShotEvent("autoShotHit", pixel, &enemy, Vec3(0));
  return DecideShot(HeadOf(enemy), &enemy, nullptr, false, false);
}

}  // namespace lc
