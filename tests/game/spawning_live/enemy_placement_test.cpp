// Where a fighting enemy relocates to: cover near the player with the enemy's cover chance,
// otherwise open ground around the player.
#include "game/ai/ai_controller.h"
#include "game/ai/register_ai.h"
#include "tests/game/spawning_live/spawn_test_level.h"

namespace lc::test {
namespace {

class EnemyPlacementTest : public SpawnTest {
 protected:
  void SetUp() override {
    SpawnTest::SetUp();
    RegisterAIComponents();
    MakeCharacter("Hero", "Player", kPlayer);
    CharacterMotor& enemy =
        MakeCharacter("Enemy", "Enemy", Vec3(5, 0, -5), false, false, [](CharacterMotor& m) {
          m.coverLayerMask = 1u << kCoverLayer;
          m.gameObject().AddComponent<AIController>();
        });
    ai_ = enemy.GetComponent<AIController>();
    // Gives the new characters a frame before a test calls into the controller.
    Step();
  }

  // Twenty relocations; how many went to `cover`.
  int CoverPicks(const Cover& cover) {
    int picks = 0;
    for (int i = 0; i < 20; ++i) {
      const Vec3 spot = ai_->placeEnemy(ai_->transform().position(), 10, 40);
      // A spot on the cover itself counts as a pick; any other spot has to lie in the ring around
      // the player that is checked below.
      if (glm::distance(spot, cover.transform().position()) < 1e-4f) {
        ++picks;
      } else {
        const float d = glm::distance(spot, kPlayer);
        EXPECT_GE(d, stats_->enemyMinPositionDistance - 1e-4f);
        // Open ground may lie past the maximum distance by up to the elliptical allowance, so the
        // upper bound is the sum of both.
        EXPECT_LE(d, stats_->enemyMaxPositionDistance + stats_->enemyMaxEllipticalDistance + 1e-4f);
      }
    }
    return picks;
  }

  static constexpr Vec3 kPlayer{0, 0, 3};
  AIController* ai_ = nullptr;
};

TEST_F(EnemyPlacementTest, CoverChanceDecidesBetweenAUsefulCoverAndOpenGround) {
  const Cover& cover = MakeCover(1, 1.2f, true);  // faces +Z, toward the player
  Step();
  // Without this, zero picks at chance 0 could come from a useless cover instead of from the
  // chance.
  ASSERT_TRUE(ai_->isCoverUseful(cover));
  struct Case {
    int chance;
    int picks;
  };
  // The two extremes leave nothing to luck, so the number of picks out of twenty can be compared
  // exactly.
  for (const Case& c : {Case{0, 0}, Case{100, 20}}) {
    ai_->coverChance = c.chance;
    EXPECT_EQ(CoverPicks(cover), c.picks) << "cover chance " << c.chance;
  }
}

TEST_F(EnemyPlacementTest, CoverFacingAwayFromThePlayerIsPassedOver) {
  Cover& cover = MakeCover(1, 1.2f, true);
  // Half a turn about Y points the cover toward -Z, while the player stands at z = 3.
  cover.transform().SetRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
  Step();
  EXPECT_FALSE(ai_->isCoverUseful(cover));
  // At full chance, the cover's facing is what remains to keep the enemy away from it.
  ai_->coverChance = 100;
  EXPECT_EQ(CoverPicks(cover), 0);
}

}  // namespace
}  // namespace lc::test
