/*
 * Checks that a loaded level swaps the designer values of its GameplayStats for those of the
 * stored mode and difficulty on its first frame, and that the component's registered fields keep
 * their order and defaults. The fixture registers the component types and prepares content and
 * project settings before it creates the scene manager. Level tests write any preferences first,
 * then load the level, then step, because the values change in that first step and not at loading.
 * The last two tests load no level and read the component through the registry instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/anim_components.h"
#include "engine/audio/register_audio.h"
#include "engine/core/project_settings.h"
#include "engine/core/type_builder.h"
#include "engine/data/content.h"
#include "engine/data/project_file.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/nav_components.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/ui/ui_components.h"
#include "game/core/game_mode.h"
#include "game/core/gameplay_stats.h"
#include "game/register_game.h"
#include "game/spawning/spawn_tables.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {
namespace {

class GameplayStatsTest : public GameWorldTest {
 protected:
  // The base runs first because it creates the world and opens the preferences that the rest
  // relies on.
  void SetUp() override {
    GameWorldTest::SetUp();
    // The level holds every kind of component: its HUD, sound and services as well.
    RegisterUiComponents();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterNavComponents();
    RegisterAudioComponents();
    RegisterGameComponents();
    RegisterAnimComponents();
    const std::filesystem::path content = std::filesystem::path(LC_SOURCE_DIR) / "content";
    data::Content::Current().SetRoot(content);
    // The settings are one shared object, so they go back to defaults before loading; otherwise
    // values left by an earlier test could survive where the project file sets none.
    ProjectSettings::Current() = ProjectSettings();
    std::string error;
    // A failure here leaves SetUp before the scene manager exists, and the test body does not run.
    ASSERT_TRUE(data::LoadProjectFile(content / "project.json", ProjectSettings::Current(), error))
        << error;
    scenes_ = std::make_unique<data::SceneManager>(world());
  }
  void TearDown() override {
    // The scene manager was built on the world, so it goes before the base destroys that world.
    scenes_.reset();
    GameWorldTest::TearDown();
  }
  // Returns null when the level has no GameManager or the manager lacks the component. A failed
  // load is only an EXPECT, so callers must assert the pointer before they use it.
  GameplayStats* LoadLevel() {
    std::string error;
    EXPECT_TRUE(scenes_->LoadSceneNow("Nightclub 1", error)) << error;
    GameObject* manager = world().Find("GameManager");
    return manager ? manager->GetComponent<GameplayStats>() : nullptr;
  }

 private:
  std::unique_ptr<data::SceneManager> scenes_;
};

TEST_F(GameplayStatsTest, LevelTakesTheSelectionOnItsFirstFrameOnly) {
  // The selection has to be stored before the first Step, which is when the level takes it.
  prefs().SetInt("GameMode", 1);
  prefs().SetInt("GameDifficulty", 2);
  GameplayStats* stats = LoadLevel();
  ASSERT_NE(stats, nullptr);
  EXPECT_NE(stats->GetComponent<SpawnTables>(), nullptr);
  EXPECT_EQ(stats->heroLevel, 1.0f);  // the designer value until the first frame
  Step();
  EXPECT_EQ(stats->heroLevel, 90.0f);
  EXPECT_EQ(stats->maxEnemiesSpawned, 7.0f);
  EXPECT_EQ(stats->totalEnemyCount, 100);
  EXPECT_EQ(stats->absoluteMaxEnemies, 20);  // designer values are untouched

  // A rebuild during the match does not reach the running level.
  prefs().SetInt("GameMode", 0);
  // Rebuilds the shared mode info from the changed preference. The next Step must still leave the
  // count at 100, which shows that the level does not read the selection again.
  GameMode::Instance().updateGameModeInfo();
  Step();
  EXPECT_EQ(stats->totalEnemyCount, 100);
}

// Stores no selection. The save folder is fresh for each test, so this runs on the defaults, where
// the enemy count is -1 instead of a number such as the 100 above.
TEST_F(GameplayStatsTest, SurvivalLevelHasNoFixedEnemyCount) {
  GameplayStats* stats = LoadLevel();
  ASSERT_NE(stats, nullptr);
  Step();
  EXPECT_EQ(stats->totalEnemyCount, -1);
  EXPECT_EQ(stats->heroLevel, 10.0f);
  EXPECT_EQ(stats->maxEnemiesSpawned, 3.0f);
}

std::vector<std::string> FieldNames() {
  std::vector<std::string> names;
  // Keeps the order in which the registry lists the fields; sorting here would defeat the order
  // test. The type must already be registered, which SetUp does.
  for (const FieldInfo* f : ComponentRegistry::Instance().Get<GameplayStats>().fields())
    names.push_back(f->name);
  return names;
}

// The fields no reader uses sit at fixed places among the others, and each tier group runs
// Bad, Poor, Normal, Good, Great; designer tools list fields in this order.
TEST_F(GameplayStatsTest, DesignerFieldsKeepTheirDeclarationOrder) {
  const std::vector<std::string> names = FieldNames();
  // The count catches a field added or dropped anywhere, including places the neighbour pairs
  // below do not touch.
  EXPECT_EQ(names.size(), 134u);
  EXPECT_EQ(names.front(), "portraitCameraOffset");
  EXPECT_EQ(names.back(), "enemyTimeToDecay");
  // False when the first name is missing or is the last one, so the element after it is read only
  // if it exists.
  auto follows = [&](const std::string& before, const std::string& after) {
    auto b = std::find(names.begin(), names.end(), before);
    return b != names.end() && b + 1 != names.end() && *(b + 1) == after;
  };
  const std::pair<const char*, const char*> kNeighbours[] = {
      {"heroTopSpeed", "heroAverageTopSpeed"},
      {"heroAverageTopSpeed", "heroCurrentTopSpeed"},
      {"heroCurrentStamina", "heroMaxDefense"},
      {"heroMaxDefense", "heroMaxMovementDefense"},
      {"heroMaxMovementDefense", "heroSlowestTraversalTime"},
      {"heroSlowestTraversalTime", "heroMinSpeed4Traversal"},
      {"heroMinSpeed4Traversal", "heroBaseDefense"},
      {"heroBaseDefense", "heroTallCoverDefense"},
      {"heroTallCoverDefense", "heroRegularCoverDefense"},
      {"heroKillsToLevelUp", "aiTallCoverAimOffset"},
      {"aiTallCoverAimOffset", "aiReactionTime"},
      {"aiReactionTime", "aiProgressDecayRate"},
      {"enemyRegeneration", "enemyBadAccuracy"},
      {"enemyBadAccuracy", "enemyPoorAccuracy"},
      {"enemyGoodStamina", "enemyGreatStamina"},
      {"enemyGreatStamina", "enemyMinPositionDistance"},
      {"enemyAvgTimeStep", "bulletDamage"},
      {"bulletDamage", "criticalHitRadius"},
      {"projectileSpeed", "projectileMinEffectiveDistance"},
      {"projectileMinEffectiveDistance", "bulletImpactDissipateTime"},
  };
  for (const auto& [before, after] : kNeighbours)
    EXPECT_TRUE(follows(before, after)) << before << " then " << after;
}

// A fresh component's defaults, read back through the registered fields, so a misnamed
// registration or a mistyped default shows.
TEST_F(GameplayStatsTest, FreshComponentHoldsTheDefaults) {
  // The world is not stepped, so these are the component's own defaults: maxEnemiesSpawned is 1
  // here but 3 after a survival level's first frame.
  GameplayStats& stats = world().CreateObject("Stats").AddComponent<GameplayStats>();
  struct NullWrite final : FieldWriteContext {
    std::string PathOf(const GameObject& o) override { return o.Path(); }
  } ctx;
  // An unknown name gives an empty Json, which matches none of the expected values, so a misnamed
  // field fails under its own name.
  auto value = [&](std::string_view name) {
    const FieldInfo* f = stats.type().FindField(name);
    return f ? f->write(stats, ctx) : Json();
  };
  // The f suffix matters: 0.3f widened to double differs from 0.3, while 10.25 and 0.1875 are
  // exact in both types.
  const std::pair<const char*, Json> kDefaults[] = {
      {"portraitCameraOffset", {-6.0, 16.0, -6.0}},
      {"landscapeInvertedRotation", 10.25},
      {"characterRadius", 0.3f},
      {"heroMinSpeed4Traversal", 0.1875},
      {"heroDodgeDefense", 10000.0},
      {"heroCurrentStamina", 7},
      {"aiProgressOffscrenDecayModifier", 10.0},
      {"enemyBadAccuracy", 33.3f},
      {"enemyGreatAccuracy", 66.6f},
      {"enemyPoorBodyArmor", 1},
      {"enemyGreatHeadArmor", 2},
      {"enemyNormalCoverChance", 50},
      {"enemyGreatBurstCount", 6},
      {"enemyNormalTraversal", 0.73f},
      {"enemyGreatCounter", 8},
      {"enemyGreatStamina", 10},
      {"RankAngleBonus", 50.0},
      {"totalEnemyCount", 150},
      {"maxEnemiesSpawned", 1.0},
      {"absoluteMaxEnemies", 20},
  };
  for (const auto& [name, expected] : kDefaults) EXPECT_EQ(value(name), expected) << name;
}

}  // namespace
}  // namespace lc::test
