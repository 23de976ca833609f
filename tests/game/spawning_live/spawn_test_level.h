#pragma once
// A small level for spawner tests: the motor test level with a baked navigation floor, a main
// camera at (0, 1.7, -10) looking along +Z, the "EnemyContainer", the spawn tables and enemy
// templates built in code (one per rank, each with its rank's type component).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/content.h"
#include "engine/data/prefab.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_world.h"
#include "engine/render/camera.h"
#include "engine/render/register_render.h"
#include "game/core/game_mode.h"
#include "game/effects/register_effects.h"
#include "game/hud/register_hud.h"
#include "game/spawning/enemy_spawn.h"
#include "game/spawning/pool_manager.h"
#include "game/spawning/prototype_enemy_delay.h"
#include "game/spawning/register_spawner.h"
#include "game/spawning/spawn_tables.h"
#include "tests/game/motor/motor_test_world.h"

namespace lc::test {

// Counts the kill-all win reaching the player's controls.
class WinCounter final : public Behaviour, public KillAllWinListener {
 public:
  int wins = 0;
  void OnKillAllWin() override { ++wins; }
};

class SpawnTest : public MotorTest {
 protected:
  void SetUp() override {
    MotorTest::SetUp();
    RegisterNavComponents();
    RegisterRenderComponents();
    RegisterSpawnerComponents();
    RegisterHudComponents();      // the real enemy templates carry the targeting ring,
    RegisterEffectsComponents();  // their markers, blood and footprints
    // ... and the characters' animator, materials and effect templates, by name from the
    // content folder.
    data::Content::Current().SetRoot(LC_SOURCE_DIR "/content");
    for (const char* tag : {"Enemy", "EnemySource", "HeadTarget", "BodyTarget", "Cover"})
      if (std::find(ProjectSettings::Current().tags.begin(), ProjectSettings::Current().tags.end(),
                    tag) == ProjectSettings::Current().tags.end())
        ProjectSettings::Current().tags.emplace_back(tag);
    ComponentRegistry::Instance().Register<WinCounter, Behaviour>("WinCounter");
    nav_ = std::make_unique<NavMeshWorld>();
    world().AddSystem(*nav_);
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    AppendFloor(vertices, triangles, -30, -30, 30, 30, 0);
    NavBakeResult baked = nav_->Bake(vertices, triangles);
    ASSERT_TRUE(baked.ok) << baked.error;

    GameObject& camera = world().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition(Vec3(0, 1.7f, -10));
    camera.AddComponent<Camera>();
    world().CreateObject("EnemyContainer");
  }

  void TearDown() override {
    world().DestroyAll();
    world().RemoveSystem(*nav_);
    nav_.reset();
    MotorTest::TearDown();
  }

  // The selection of a match, as the setup screen stores it.
  void SelectMode(GameModes mode, GameDifficulty difficulty) {
    prefs().SetInt("GameMode", static_cast<int>(mode));
    prefs().SetInt("GameDifficulty", static_cast<int>(difficulty));
    GameMode::Instance().updateGameModeInfo();
  }

  GameObject& SpawnPoint(const Vec3& at) {
    GameObject& go = world().CreateObject("Spawn Point");
    go.SetTag("EnemySource");
    go.transform().SetPosition(at);
    return go;
  }

  static std::shared_ptr<const data::Prefab> EnemyTemplate(EnemyRanks rank) {
    const std::string name(EnumNames<EnemyRanks>::names[static_cast<std::size_t>(rank)]);
    nlohmann::json j = {{"name", "Enemy " + name},
                        {"tag", "Enemy"},
                        {"components",
                         {{{"type", "Rigidbody"}},
                          {{"type", "CapsuleCollider"}},
                          {{"type", "NavMeshAgent"}},
                          {{"type", "FakeAI"}},
                          {{"type", "CharacterMotor"}},
                          {{"type", "CharacterHealth"}},
                          {{"type", "EnemyAttributes"}},
                          {{"type", "EnemyHenchman" + name + "Type"}}}}};
    return std::make_shared<data::Prefab>("Enemy " + name, "Enemy.json", std::move(j));
  }

  // The spawner on "GameManager" with one template per rank in the henchman list. Its first
  // frame comes with the next Step.
  EnemySpawn& MakeSpawner(bool open = true) {
    GameObject& manager = *world().Find("GameManager");
    manager.AddComponent<SpawnTables>();
    EnemySpawn& spawner = manager.AddComponent<EnemySpawn>();
    spawner.levelEnemyType = EnemyTypes::Henchman;
    for (int r = 0; r < kEnemyRankCount; ++r) {
      EnemyDescription d;
      d.Rank = static_cast<EnemyRanks>(r);
      d.EnemyObject.asset = EnemyTemplate(d.Rank);
      d.EnemyObject.name = d.EnemyObject.asset->name();
      spawner.HenchmanEnemies.push_back(d);
    }
    spawner.hasEnemies = open;
    return spawner;
  }

  int Alive(const EnemySpawn& spawner) const {
    int alive = 0;
    for (const Ref<GameObject>& e : spawner.enemies)
      if (e && e->GetComponent<CharacterMotor>()->IsAlive) ++alive;
    return alive;
  }

  std::vector<GameObject*> LivingEnemies() const {
    std::vector<GameObject*> all, alive;
    World::Current().FindGameObjectsWithTag("Enemy", all);
    for (GameObject* e : all)
      if (e->GetComponent<CharacterMotor>()->IsAlive) alive.push_back(e);
    return alive;
  }

  std::unique_ptr<NavMeshWorld> nav_;
};

}  // namespace lc::test
