#include "game/spawning/enemy_spawn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/camera.h"
#include "game/ai/ai_controller.h"
#include "game/ai/placement/locator_manager.h"
#include "game/core/enemy_attributes.h"
#include "game/core/game_mode.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/character_health.h"
#include "game/motor/character_motor.h"
#include "game/spawning/pool_manager.h"
#include "game/spawning/spawn_tables.h"

namespace lc {

namespace {
constexpr const char* kEnemyContainer = "EnemyContainer";
constexpr float kSpawnSampleRadius = 2.0f;
constexpr float kCooldownFloorMin = 0.8f;
constexpr float kCooldownFloorMax = 1.2f;
constexpr float kCooldownStep = 0.05f;
constexpr int kMaxHeroLevel = 100;
// Spawn points in view are skipped so enemies do not appear before the player's eyes; when all
// of them have been in view this long, the one farthest from the camera is used anyway, so a
// match never stalls.
constexpr float kLongestAllInView = 10.0f;

float Now() {
  return static_cast<float>(Time::time());
}

// The world's lookup appends; the spawner reuses one list.
void FindTagged(std::string_view tag, std::vector<GameObject*>& out) {
  out.clear();
  World::Current().FindGameObjectsWithTag(tag, out);
}

}  // namespace

// Constructor and destructor are defined here, where PoolManager is a complete type, as destroying
// the owned pools requires.
EnemySpawn::EnemySpawn() = default;
EnemySpawn::~EnemySpawn() = default;

void EnemySpawn::Reflect(TypeBuilder<EnemySpawn>& t) {
  t.Field("levelEnemyType", &EnemySpawn::levelEnemyType, "Random: drawn when the match starts")
      .Field("ThugEnemies", &EnemySpawn::ThugEnemies, "one description per rank")
      .Field("HenchmanEnemies", &EnemySpawn::HenchmanEnemies, "one description per rank")
      .Field("BodyguardEnemies", &EnemySpawn::BodyguardEnemies, "one description per rank")
      .Field("OfficerEnemies", &EnemySpawn::OfficerEnemies, "one description per rank")
      .Field("SoldierEnemies", &EnemySpawn::SoldierEnemies, "one description per rank")
      .Field("ChosenType", &EnemySpawn::ChosenType, "empty: the list of levelEnemyType")
      .Field("hasEnemies", &EnemySpawn::hasEnemies, "spawning allowed from the start")
      .Field("generationCooldownMin", &EnemySpawn::generationCooldownMin, "seconds")
      .Field("generationCooldownMax", &EnemySpawn::generationCooldownMax, "seconds")
      .Field("tapInformationObject", &EnemySpawn::tapInformationObject);
  t.Method("Generate", &EnemySpawn::Generate).Method("WinGame", &EnemySpawn::WinGame);
}

// The range test guards the array index. Null also means that the rank has no pool, which callers
// must expect.
PoolManager* EnemySpawn::pool(EnemyRanks rank) const {
  const int i = static_cast<int>(rank);
  return i >= 0 && i < kEnemyRankCount ? pools_[static_cast<std::size_t>(i)].get() : nullptr;
}

// ---- first frame

void EnemySpawn::Start() {
  // A missing manager is tolerated: gameManager stays empty, the limits count as 0 and Generate
  // returns early.
  World& world = World::Current();
  if (GameObject* manager = world.Find("GameManager"))
    gameManager = manager->GetComponent<GameplayStats>();
  if (GameObject* aiming = world.Find("Aiming")) locMgn = aiming->GetComponent<LocatorManager>();

  FindTagged("EnemySource", scratch_);
  // The full set of points is recorded now, because UpdateSourceVisibility switches some of them
  // off later and needs this list to switch them on again.
  sourceObjects.assign(scratch_.begin(), scratch_.end());
  // Runs parallel to sourceObjects: the same index means the same spawn point.
  warnedOffMesh_.assign(sourceObjects.size(), 0);
  usefulSourceObjects.reserve(sourceObjects.size());

  generationCooldown = Random::Range(generationCooldownMin, generationCooldownMax);
  _matchStart = Now();
  numberOfKills = 0;
  numberOfSpawns = 0;
  gameRunning = true;

  // BuildPools reads ChosenType, so the list must be chosen first.
  ChooseList();
  BuildPools();
  // Every pooled copy can be on the field at once: size the per-frame lists once, now.
  const int maxEnemies = gameManager ? gameManager->absoluteMaxEnemies : 0;
  // One pool per rank, each of absoluteMaxEnemies copies: a limit of 20 reserves 100 entries. The
  // minimum of 1 keeps a zero or missing limit from reserving nothing.
  const std::size_t perFrame = static_cast<std::size_t>(std::max(maxEnemies, 1)) * kEnemyRankCount;
  enemies.reserve(perFrame);
  scratch_.reserve(std::max(perFrame, sourceObjects.size()));

  CalculateHeroLevel();
  alterSpawnTable();
}

void EnemySpawn::ChooseList() {
  // A list set on the component wins, and levelEnemyType is then ignored.
  if (!ChosenType.empty()) return;
  // The draw gives 0 to 4, the upper bound being excluded for integers. It is written back, so the
  // switch and later readers see the type drawn.
  if (levelEnemyType == EnemyTypes::Random)
    levelEnemyType = static_cast<EnemyTypes>(Random::Range(0, 5));
  switch (levelEnemyType) {
    case EnemyTypes::Thug:
      ChosenType = ThugEnemies;
      break;
    case EnemyTypes::Henchman:
      ChosenType = HenchmanEnemies;
      break;
    case EnemyTypes::Bodyguard:
      ChosenType = BodyguardEnemies;
      break;
    case EnemyTypes::Officer:
      ChosenType = OfficerEnemies;
      break;
    case EnemyTypes::Soldier:
      ChosenType = SoldierEnemies;
      break;
    case EnemyTypes::Random:
      break;
  }
  if (ChosenType.empty())
    log::Warn("EnemySpawn: the {} list is empty: no enemies will spawn", EnumName(levelEnemyType));
}

void EnemySpawn::BuildPools() {
  // Each pool gets the full limit, because the draw may give the same rank to every enemy on the
  // field.
  const int size = gameManager ? gameManager->absoluteMaxEnemies : 0;
  for (const EnemyDescription& d : ChosenType) {
    const int rank = static_cast<int>(d.Rank);
    // Ranks come from data and index pools_, so one out of range is skipped.
    if (rank < 0 || rank >= kEnemyRankCount) continue;
    if (!d.EnemyObject) {
      log::Warn("EnemySpawn: the {} description has no template", EnumName(d.Rank));
      continue;
    }
    // A second description of the same rank replaces the pool made for the first.
    pools_[static_cast<std::size_t>(rank)] =
        std::make_unique<PoolManager>(size, *d.EnemyObject.get(), kEnemyContainer);
  }
}

// ---- every frame

void EnemySpawn::Update() {
  // Win check first, so the kill that completes the match is seen in the frame after it.
  const GameModes mode = GameMode::Instance().modeValue;
  // The kill quota ends the match in CLEAN_HOUSE mode only.
  if (mode == GameModes::CLEAN_HOUSE && gameRunning && gameManager &&
      numberOfKills >= static_cast<float>(gameManager->totalEnemyCount)) {
    // Cleared before the call, so later frames do not announce the win again.
    gameRunning = false;
    WinGame();
  }

  // Rebuilt each frame before Generate, which counts the living from this list.
  FindTagged("Enemy", scratch_);
  enemies.clear();
  for (GameObject* e : scratch_) enemies.emplace_back(e);

  // Must run before Generate, which picks from the points left active here.
  UpdateSourceVisibility();

  // The countdown goes on while hasEnemies is false, so once that turns true an expired cooldown
  // spawns in the next update.
  generationCooldown -= Time::deltaTime();
  if (generationCooldown <= 0 && hasEnemies) {
    Generate();
    // Generations speed up as the match goes on: each one takes 0.05 s off both bounds, so 2.0
    // becomes 1.95. A bound at or below its floor, 0.8 or 1.2, is set to that floor.
    generationCooldownMin = generationCooldownMin > kCooldownFloorMin
                                ? generationCooldownMin - kCooldownStep
                                : kCooldownFloorMin;
    generationCooldownMax = generationCooldownMax > kCooldownFloorMax
                                ? generationCooldownMax - kCooldownStep
                                : kCooldownFloorMax;
    generationCooldown = Random::Range(generationCooldownMin, generationCooldownMax);
  }
}

void EnemySpawn::UpdateSourceVisibility() {
  const Camera* camera = Camera::main();
  // Without a main camera the points keep the state they had.
  if (!camera) return;
  for (const Ref<GameObject>& ref : sourceObjects) {
    GameObject* source = ref.Get();
    if (!source) continue;
    // Depth is not tested: a point behind the camera that projects into the frame counts as
    // seen, which keeps enemies from appearing right behind the player's back.
    const Vec3 v = camera->WorldToViewportPoint(source->transform().position());
    // Viewport coordinates run from 0 to 1 across the frame, edges included.
    const bool inView = v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
    // Switching the object off is what takes the point out of the choice, and it returns once it
    // leaves the frame.
    source->SetActive(!inView);
  }
}

// ---- levels and tables

void EnemySpawn::CalculateHeroLevel() {
  if (!gameManager) return;
  // Recomputed from the base level each time, so repeated calls do not add up. With heroLevel 3.7,
  // 25 kills and 10 kills per level the result is 3 + 2 = 5. The test for a positive
  // heroKillsToLevelUp avoids dividing by zero.
  effectiveHeroLevel = static_cast<int>(std::floor(gameManager->heroLevel));
  if (GameMode::Instance().increasingPlayerLevel && gameManager->heroKillsToLevelUp > 0)
    effectiveHeroLevel +=
        static_cast<int>(std::floor(numberOfKills / gameManager->heroKillsToLevelUp));
}

void EnemySpawn::alterSpawnTable() {
  SpawnTables* tables = GetComponent<SpawnTables>();
  if (!tables) return;
  const SpawnRow& row = tables->GetSpawnTable(effectiveHeroLevel);
  // Turns the row's shares into running totals for DraftEnemy to compare with one roll. A row of
  // 50, 25, 15, 7, 3 gives 50, 75, 90, 97, 100. Without a SpawnTables component the thresholds
  // keep their earlier values.
  privateThreshold = row[0];
  specialistThreshold = privateThreshold + row[1];
  corporalThreshold = specialistThreshold + row[2];
  sergeantThreshold = corporalThreshold + row[3];
  veteranThreshold = sergeantThreshold + row[4];
}

int EnemySpawn::MaxEnemies() const {
  if (!gameManager) return 0;
  const GameplayStats& stats = *gameManager;
  if (!GameMode::Instance().increasingEnemyPresence)
    return static_cast<int>(stats.maxEnemiesSpawned);
  // With aiIncreasePerMinute 2 another enemy is allowed every 30 s: starting from 4, the limit
  // after 90 s is 4 + 90 / 30 = 7, unless absoluteMaxEnemies is lower. A rate of 0 makes the
  // interval infinite, and the limit stays at its start.
  const float secondsPerEnemy = 60.0f / stats.aiIncreasePerMinute;
  const int grown = static_cast<int>(
      std::floor(stats.maxEnemiesSpawned + (Now() - _matchStart) / secondsPerEnemy));
  return std::min(grown, stats.absoluteMaxEnemies);
}

// Tells whether CLEAN_HOUSE has put out its whole quota. It counts spawns, not kills, so enemies
// still alive are included.
bool EnemySpawn::CleanHouseSpawnsDone() const {
  return GameMode::Instance().modeValue == GameModes::CLEAN_HOUSE && gameManager &&
         numberOfSpawns >= gameManager->totalEnemyCount;
}

// ---- generation

void EnemySpawn::Generate() {
  if (!gameManager) return;
  CalculateHeroLevel();
  effectiveHeroLevel = std::min(effectiveHeroLevel, kMaxHeroLevel);
  alterSpawnTable();

  FindTagged("EnemySource", scratch_);
  usefulSourceObjects.clear();
  for (GameObject* s : scratch_) usefulSourceObjects.emplace_back(s);

  int alive = 0;
  for (const Ref<GameObject>& ref : enemies) {
    const GameObject* e = ref.Get();
    const CharacterMotor* motor = e ? e->GetComponent<CharacterMotor>() : nullptr;
    if (motor && motor->IsAlive) ++alive;
  }
  const int cap = MaxEnemies();
  if (alive < cap && usefulSourceObjects.empty()) UseFarthestSourceWhenStalled();
  if (!usefulSourceObjects.empty()) allInViewSince_ = -1;
  for (int i = alive; i < cap; ++i)
    if (!CleanHouseSpawnsDone()) StartRoutine(SpawnEnemy());
}

void EnemySpawn::UseFarthestSourceWhenStalled() {
  const float now = Now();
  if (allInViewSince_ < 0) allInViewSince_ = now;
  if (now - allInViewSince_ < kLongestAllInView) return;
  const Camera* camera = Camera::main();
  if (!camera) return;
  const Vec3 eye = camera->transform().position();
  GameObject* farthest = nullptr;
  float best = -1;
  for (const Ref<GameObject>& ref : sourceObjects) {
    GameObject* source = ref.Get();
    if (!source) continue;
    const float d = glm::length(source->transform().position() - eye);
    if (d > best) {
      best = d;
      farthest = source;
    }
  }
  if (!farthest) return;
  if (!stallLogged_) {
    stallLogged_ = true;
    log::Warn(
        "EnemySpawn: every spawn point has been in view for {:.0f} s (the camera at ({:.1f}, "
        "{:.1f}, {:.1f})); spawning at the farthest, {} (logged once)",
        kLongestAllInView, eye.x, eye.y, eye.z, farthest->Path());
  }
  usefulSourceObjects.emplace_back(farthest);
}

// Takes the first rank whose running total reaches the roll. With totals 50, 75, 90, 97 a roll of
// 75 gives Specialist, 76 gives Corporal and 98 falls through to Veteran. Returns null when that
// rank has no pool or its pool gives no copy.
GameObject* EnemySpawn::DraftEnemy(int randomNumber) {
  const float r = static_cast<float>(randomNumber);
  EnemyRanks rank = EnemyRanks::Veteran;
  if (privateThreshold >= r)
    rank = EnemyRanks::Private;
  else if (specialistThreshold >= r)
    rank = EnemyRanks::Specialist;
  else if (corporalThreshold >= r)
    rank = EnemyRanks::Corporal;
  else if (sergeantThreshold >= r)
    rank = EnemyRanks::Sergeant;
  PoolManager* p = pool(rank);
  return p ? p->Get() : nullptr;
}

Routine EnemySpawn::SpawnEnemy() {
  SpawnOne();
  co_await WaitNextFrame{};
}

void EnemySpawn::SpawnOne() {
  if (usefulSourceObjects.empty()) return;  // every spawn point is in view: try next time
  // The copy leaves its pool here, so each later exit that does not place it must give it back
  // through Collect.
  GameObject* enemy = DraftEnemy(Random::Range(0, 100));
  if (!enemy) return;

  auto* motor = enemy->GetComponent<CharacterMotor>();
  auto* agent = enemy->GetComponent<NavMeshAgent>();
  auto* health = enemy->GetComponent<CharacterHealth>();
  auto* capsule = enemy->GetComponent<CapsuleCollider>();
  auto* ai = enemy->GetComponent<AIController>();
  const float weaponRoll = Random::Range(0.0f, 100.0f);

  const std::size_t pick =
      static_cast<std::size_t>(Random::Range(0, static_cast<int>(usefulSourceObjects.size())));
  GameObject* source = usefulSourceObjects[pick].Get();
  // Spawn points need not lie exactly on the navigation mesh; the enemy goes to the sampled
  // position, not to the point itself.
  NavMeshHit hit;
  if (!source ||
      !NavMesh::SamplePosition(source->transform().position(), hit, kSpawnSampleRadius)) {
    // For a point missing from the list, find returns end and the index equals the size, so the
    // bounds test below rejects it. The flag limits the warning to one per point, as the same
    // point may be drawn many times.
    const std::size_t index = static_cast<std::size_t>(
        std::find(sourceObjects.begin(), sourceObjects.end(), usefulSourceObjects[pick]) -
        sourceObjects.begin());
    if (source && index < warnedOffMesh_.size() && !warnedOffMesh_[index]) {
      warnedOffMesh_[index] = 1;
      log::Warn("EnemySpawn: spawn point {} has no navigation mesh within {} m; skipped",
                source->Path(), kSpawnSampleRadius);
    }
    Collect(*enemy);
    return;
  }

  if (auto* armor = enemy->GetComponent<SpawnedEnemyArmorHud>()) armor->turnOnHUD();
  // The agent stays off while the enemy is moved and is switched on again at the new place, so it
  // does not work from the old position.
  if (agent) agent->SetEnabled(false);
  // A copy may return from an earlier death, so its collider, alive flag, health and AI state are
  // set anew rather than assumed.
  if (capsule) capsule->SetEnabled(true);
  if (motor) motor->IsAlive = true;

  // Detached from its parent before it is placed.
  enemy->transform().SetParent(nullptr, true);
  enemy->transform().SetPosition(hit.position);

  // About one enemy in ten gets weapon 2, and those may fire without seeing the target. The AI and
  // the motor must be given the same number.
  const bool rifle = weaponRoll > 90.0f;
  const int weapon = rifle ? 2 : 1;
  if (ai) {
    ai->Fighting.WeaponToUse = weapon;
    ai->Behaviour.OnlyFireWhenSeen = !rifle;
  }
  if (motor) motor->CurrentWeapon = weapon;

  if (health && gameManager) {
    health->Health = gameManager->enemyHealth;
    health->MaxHealth = gameManager->enemyMaxHealth;
    health->Regeneration = gameManager->enemyRegeneration;
  }
  if (ai) {
    ai->_state = AIState::none;
    ai->ResetProgress(true);
  }
  if (auto* popups = enemy->GetComponent<SpawnedEnemyPopups>()) popups->ResetState();

  const int priority = Random::Range(0, 100);
  if (agent) {
    agent->SetAvoidancePriority(priority);
    agent->SetEnabled(true);
  }
  // Activated after the setup above, so its components do not start running with values from a
  // previous life.
  enemy->SetActive(true);
  // Listed at once, so a second generation in the same frame counts it as alive.
  enemies.emplace_back(enemy);
  // The HUD layout may be put up after the spawner's first frame: look again while missing.
  if (!locMgn)
    if (GameObject* aiming = World::Current().Find("Aiming"))
      locMgn = aiming->GetComponent<LocatorManager>();
  // Runs on each spawn, as a reused copy needs its assignment again.
  if (LocatorManager* locators = locMgn.Get()) locators->Assign(*enemy);
  // Counted at the very end, so a copy returned for want of a mesh does not use up the CLEAN_HOUSE
  // quota.
  numberOfSpawns += 1;
}

// Returns a copy to the pool of the rank its attributes report. An object without attributes, or
// of a rank without a pool, is left as it is.
void EnemySpawn::Collect(GameObject& enemyObj) {
  const auto* attributes = enemyObj.GetComponent<EnemyAttributes>();
  if (!attributes) return;
  if (PoolManager* p = pool(attributes->Rank())) p->Put(enemyObj);
}

void EnemySpawn::WinGame() {
  // The listeners are gathered first and told of the win before FinishGame ends the match. Either
  // may be absent.
  std::vector<KillAllWinListener*> controls;
  World::Current().FindObjectsOfType(controls, true);
  for (KillAllWinListener* c : controls) c->OnKillAllWin();
  if (auto* end = World::Current().FindObjectOfType<ResetOnDeath>()) end->FinishGame(true);
}

}  // namespace lc
