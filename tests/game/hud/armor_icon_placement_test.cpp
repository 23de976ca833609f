// The enemy's marker and targeting ring: shown and hidden together, on when the spawner spawns
// the enemy and off when it dies.
#include <string>
#include <vector>

#include "engine/data/prefab.h"
#include "engine/render/sprite_renderer.h"
#include "game/ai/ai_controller.h"
#include "game/ai/register_ai.h"
#include "game/hud/armor_icon_placement.h"
#include "game/hud/progress_bar_progression.h"
#include "tests/game/spawning_live/spawn_test_level.h"

namespace lc::test {
namespace {

class ArmorIconPlacementTest : public SpawnTest {
 protected:
  void SetUp() override {
    SpawnTest::SetUp();
    RegisterAIComponents();
  }

  GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& go = world().CreateObject(name);
    go.transform().SetParent(&parent.transform(), false);
    return go;
  }

  static bool Shown(const ArmorIconPlacement& hud) {
    return hud.characterCircle->activeSelf() && hud.progressRing->activeSelf();
  }
  static bool Hidden(const ArmorIconPlacement& hud) {
    return !hud.characterCircle->activeSelf() && !hud.progressRing->activeSelf();
  }
};

TEST_F(ArmorIconPlacementTest, SwitchShowsAndHidesMarkerAndRingTogether) {
  GameObject& enemy = world().CreateObject("Enemy");
  auto& hud = enemy.AddComponent<ArmorIconPlacement>();
  GameObject& circle = Child(enemy, "Character Circle");
  GameObject& ring = Child(enemy, "Progress Ring");
  ring.SetActive(false);  // out of step: both follow the switch all the same
  hud.characterCircle.Set(&circle);
  hud.progressRing.Set(&ring);

  hud.switchHUD(true);
  EXPECT_TRUE(Shown(hud));
  hud.turnOffHUD();
  EXPECT_TRUE(Hidden(hud));
  hud.turnOnHUD();
  EXPECT_TRUE(Shown(hud));
  hud.switchHUD(false);
  EXPECT_TRUE(Hidden(hud));

  // Without a ring the marker still follows.
  hud.progressRing.Reset();
  hud.turnOnHUD();
  EXPECT_TRUE(circle.activeSelf());
}

// The real template, drafted by the spawner and killed as its health does it.
TEST_F(ArmorIconPlacementTest, SpawnedEnemyShowsItsRingUntilItDies) {
  SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);
  stats_->absoluteMaxEnemies = 1;
  SpawnPoint(Vec3(-25, 0, 0));
  EnemySpawn& spawner = MakeSpawner(false);
  spawner.HenchmanEnemies.clear();
  for (int r = 0; r < kEnemyRankCount; ++r) {
    EnemyDescription d;
    d.Rank = static_cast<EnemyRanks>(r);
    d.EnemyObject.name =
        "Enemies/Henchman" + std::string(EnumNames<EnemyRanks>::names[static_cast<size_t>(r)]);
    std::string error;
    d.EnemyObject.asset = data::Prefab::Load(
        std::string(LC_SOURCE_DIR) + "/content/prefabs/" + d.EnemyObject.name + ".json",
        d.EnemyObject.name, error);
    ASSERT_TRUE(d.EnemyObject) << error;
    spawner.HenchmanEnemies.push_back(std::move(d));
  }
  Step();  // pools built: every copy waits with its HUD hidden
  std::vector<ArmorIconPlacement*> pooled;
  world().Find("EnemyContainer")->GetComponentsInChildren(pooled, true);
  ASSERT_EQ(pooled.size(), static_cast<std::size_t>(kEnemyRankCount));
  for (const ArmorIconPlacement* hud : pooled) {
    ASSERT_TRUE(hud->characterCircle && hud->progressRing);
    EXPECT_TRUE(Hidden(*hud));
  }

  spawner.hasEnemies = true;
  Seconds(4);
  const std::vector<GameObject*> alive = LivingEnemies();
  ASSERT_EQ(alive.size(), 1u);
  GameObject& enemy = *alive.front();
  const auto& hud = *enemy.GetComponent<ArmorIconPlacement>();
  EXPECT_TRUE(Shown(hud));

  // The ring reads this enemy's meter: three of eight marks filled at 40.
  auto* ring = hud.progressRing->GetComponent<ProgressBarProgression>();
  ASSERT_TRUE(ring);
  ASSERT_EQ(ring->nodeArray.size(), 8u);
  enemy.GetComponent<AIController>()->SetProgress(40);
  Step();
  auto colour = [&](std::size_t i) {
    return ring->nodeArray[i]->GetComponent<SpriteRenderer>()->color;
  };
  EXPECT_EQ(colour(2), ring->baseColor);
  EXPECT_EQ(colour(3), Vec4(1));
  EXPECT_EQ(colour(4).a, 0);
  EXPECT_NE(ring->baseColor, Vec4(1));  // the template's notch gives the filled colour

  enemy.SendMessage(kOnDead);
  EXPECT_TRUE(Hidden(hud));
  EXPECT_TRUE(enemy.activeSelf());  // the body stays until it decays
}

}  // namespace
}  // namespace lc::test
