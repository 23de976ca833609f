// The opening of a survival match on EASY with the real enemy templates: the first enemies
// appear out of the camera's view and walk toward the player.
#include "engine/data/prefab.h"
#include "game/ai/register_ai.h"
#include "tests/game/spawning_live/spawn_test_level.h"

namespace lc::test {
namespace {

class SurvivalStartTest : public SpawnTest {
 protected:
  void SetUp() override {
    SpawnTest::SetUp();
    RegisterAIComponents();
  }

  // The henchman list as the level gives it: one content template per rank.
  static std::vector<EnemyDescription> HenchmanList() {
    std::vector<EnemyDescription> list;
    for (int r = 0; r < kEnemyRankCount; ++r) {
      EnemyDescription d;
      d.Rank = static_cast<EnemyRanks>(r);
      d.EnemyObject.name =
          "Enemies/Henchman" + std::string(EnumNames<EnemyRanks>::names[static_cast<size_t>(r)]);
      std::string error;
      d.EnemyObject.asset = data::Prefab::Load(
          std::string(LC_SOURCE_DIR) + "/content/prefabs/" + d.EnemyObject.name + ".json",
          d.EnemyObject.name, error);
      EXPECT_TRUE(d.EnemyObject) << error;
      list.push_back(std::move(d));
    }
    return list;
  }

  float MeanDistanceTo(const Vec3& p) const {
    const std::vector<GameObject*> alive = LivingEnemies();
    float sum = 0;
    for (const GameObject* e : alive) sum += glm::distance(e->transform().position(), p);
    return alive.empty() ? 0 : sum / static_cast<float>(alive.size());
  }
};

TEST_F(SurvivalStartTest, FirstEnemiesAppearOutOfViewAndApproach) {
  SelectMode(GameModes::ALL_NIGHT, GameDifficulty::EASY);
  stats_->absoluteMaxEnemies = 4;
  const Vec3 player(0, 0, 0);
  MakeCharacter("Hero", "Player", player);
  SpawnPoint(Vec3(0, 0, 12));  // ahead of the camera: in view
  SpawnPoint(Vec3(-22, 0, 4));
  SpawnPoint(Vec3(22, 0, 4));
  EnemySpawn& spawner = MakeSpawner();
  spawner.HenchmanEnemies = HenchmanList();

  Seconds(3.7f);  // the first generation
  ASSERT_EQ(LivingEnemies().size(), 3u);
  const Camera& camera = *Camera::main();
  for (const GameObject* e : LivingEnemies()) {
    const Vec3 v = camera.WorldToViewportPoint(e->transform().position());
    EXPECT_FALSE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) << e->name() << " appeared in view";
  }
  const float start = MeanDistanceTo(player);
  Seconds(6);
  EXPECT_LT(MeanDistanceTo(player), start - 4) << "from " << start;
}

}  // namespace
}  // namespace lc::test
