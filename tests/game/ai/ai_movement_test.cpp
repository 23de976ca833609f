// The movement half: rests, standing still, stuck detection and the state machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/nav/nav_components.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_world.h"
#include "engine/render/camera.h"
#include "engine/render/register_render.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "tests/game/ai/ai_test_world.h"

namespace lc::test {
namespace {

class AIMovementTest : public AITest {
 protected:
  // An enemy behind a wall whose own update is switched off, so only the test calls it.
  AIController& IdleEnemy(const EnemyStats& s = {}) {
    MakePlayer();
    Box("Wall", Vec3(0, 1, 5), Vec3(10, 2, 0.5f));
    AIController& ai = MakeEnemy(Vec3(0, 0, 10), s);
    Frames(60);  // settled on the floor
    ai.SetEnabled(false);
    return ai;
  }
};

TEST_F(AIMovementTest, StandStillFollowsTheLastFramesDrift) {
  AIController& ai = IdleEnemy();
  ai.StandStill();
  EXPECT_EQ(ai.agentMovement.Magnitude, 0);
  EXPECT_EQ(ai.agentMovement.Direction, Vec3(0));

  ai.transform().SetPosition(ai.transform().position() + Vec3(0.01f, 0, 0));
  ai.StandStill();
  EXPECT_FLOAT_EQ(ai.agentMovement.Magnitude, 0.5f);
  EXPECT_NEAR(ai.agentMovement.Direction.x, 1, 1e-3f);
}

TEST_F(AIMovementTest, PinnedEnemyIsFoundStuckAtTheNextCheck) {
  AIController& ai = IdleEnemy();
  ai.Fight();
  EXPECT_FALSE(ai.CheckStuckAgent());  // too soon after the last check
  Seconds(0.3f);
  ai.transform().SetPosition(ai.transform().position() + Vec3(0.5f, 0, 0));
  EXPECT_FALSE(ai.CheckStuckAgent());  // moved since the previous check: progress recorded
  Seconds(0.1f);
  EXPECT_FALSE(ai.CheckStuckAgent());  // less than 0.25 s since that check
  Seconds(0.2f);
  EXPECT_TRUE(ai.CheckStuckAgent());
}

TEST_F(AIMovementTest, StopDrawsTheRestOnceUntilFightClearsIt) {
  EnemyStats s;
  s.stamina = 10;
  AIController& ai = IdleEnemy(s);
  ai.Fight();
  EXPECT_EQ(ai.StopTime(), AIController::kNever);
  ai.Stop();
  const double stop = ai.StopTime();
  const double rest = ai.RestTime();
  EXPECT_GE(rest, 0.5);  // stamina 10 in the open
  EXPECT_LE(rest, 2.5);
  Frames(2);
  ai.Stop();
  EXPECT_EQ(ai.StopTime(), stop);
  EXPECT_EQ(ai.RestTime(), rest);
  EXPECT_EQ(ai.agentMovement.Magnitude, 0);
  ai.Fight();
  EXPECT_EQ(ai.StopTime(), AIController::kNever);
  EXPECT_EQ(ai.RestTime(), AIController::kForever);
}

// A level with a navigation mesh over the floor, for the walking states.
class AINavTest : public AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    RegisterNavComponents();
    nav_ = std::make_unique<NavMeshWorld>();
    world().AddSystem(*nav_);
    const NavBakeResult r = nav_->BakeFromPhysics(~0u);
    ASSERT_TRUE(r.ok) << r.error;
  }
  void TearDown() override {
    world().RemoveSystem(*nav_);
    AITest::TearDown();
    nav_.reset();
  }
  std::unique_ptr<NavMeshWorld> nav_;

  AIController& MakeNavEnemy(const Vec3& position, WeaponType type = WeaponType::Pistol) {
    AIController* ai = nullptr;
    MakeCharacter("Walker", "Enemy", position, false, false, [&](CharacterMotor& m) {
      GameObject& go = m.gameObject();
      go.AddComponent<NavMeshAgent>();
      EnemyAttributes& a = go.AddComponent<EnemyAttributes>();
      a.SetAccuracy(50);
      a.SetBurstCount(7);
      a.SetStamina(6);
      ai = &go.AddComponent<AIController>();
      ai->Fighting.WeaponToUse = 1;
      GiveGun(m, type);
    });
    return *ai;
  }
  static NavMeshAgent& AgentOf(AIController& ai) { return *ai.Agent(); }
};

TEST_F(AINavTest, EnemyThatCannotEngageSetsOutForWhereThePlayerWas) {
  CharacterMotor& player = MakePlayer();
  Box("Wall", Vec3(0, 1, 5), Vec3(6, 2, 0.5f));
  AIController& ai = MakeNavEnemy(Vec3(0, 0, 12));
  Step();
  EXPECT_EQ(ai.state(), AIState::approach);
  const Vec3 goal = AgentOf(ai).destination();
  EXPECT_NEAR(goal.x, 0, 0.3f);
  EXPECT_NEAR(goal.z, 0, 0.3f);

  player.transform().SetPosition(Vec3(5, 0, 0));
  Frames(10);
  EXPECT_NEAR(AgentOf(ai).destination().x, goal.x, 1e-3f);
  EXPECT_EQ(ai.state(), AIState::approach);
  EXPECT_FLOAT_EQ(ai.agentMovement.Magnitude, 1);
}

TEST_F(AINavTest, PistolEnemyOutsideThePlacementZoneKeepsWalkingWhileEngaged) {
  MakePlayer();
  BoxCollider& wall = Box("Wall", Vec3(0, 1, 5), Vec3(6, 2, 0.5f));
  AIController& ai = MakeNavEnemy(Vec3(3, 0, 12));
  Frames(20);
  ASSERT_EQ(ai.state(), AIState::approach);
  wall.transform().SetPosition(Vec3(0, 1, 40));  // now it can engage
  Frames(5);
  ASSERT_TRUE(ai.isAllowedToFire());
  EXPECT_FALSE(ai.insidePlacementZone);
  EXPECT_EQ(ai.state(), AIState::approach);
  EXPECT_FLOAT_EQ(ai.agentMovement.Magnitude, 1);
}

TEST_F(AINavTest, FarZoneEnemyStopsToFightOnSightAndWaitsWhenItLosesThePlayer) {
  MakeZone("Far Zone");
  MakePlayer();
  BoxCollider& wall = Box("Wall", Vec3(0, 1, 5), Vec3(6, 2, 0.5f));
  AIController& ai = MakeNavEnemy(Vec3(0, 0, 12), WeaponType::Rifle);
  Frames(40);
  ASSERT_EQ(ai.state(), AIState::approach);

  wall.transform().SetPosition(Vec3(0, 1, 40));  // out of the way
  Frames(2);
  ASSERT_TRUE(ai.isAllowedToFire());
  EXPECT_EQ(ai.state(), AIState::fight);
  // The rest drawn by the stop is cleared by the fight; not visible, so it stays put.
  EXPECT_EQ(ai.StopTime(), AIController::kNever);
  EXPECT_FALSE(ai.Displacing());
  EXPECT_TRUE(AgentOf(ai).isStopped());
  EXPECT_FLOAT_EQ(AgentOf(ai).stoppingDistance(), 0.05f);

  wall.transform().SetPosition(Vec3(0, 1, 5));
  Frames(2);
  EXPECT_FALSE(ai.isAllowedToFire());
  EXPECT_EQ(ai.state(), AIState::approach);  // wait lasts one frame
  EXPECT_FLOAT_EQ(AgentOf(ai).stoppingDistance(), 0.6f);
}

TEST_F(AINavTest, FightSpotsLieAroundThePlayerWithinTheStaminasAngle) {
  MakePlayer();
  Box("Wall", Vec3(0, 1, 5), Vec3(6, 2, 0.5f));
  AIController& ai = MakeNavEnemy(Vec3(0, 0, 8));
  Frames(2);
  ai.SetEnabled(false);
  GameObject& go = ai.gameObject();
  const Vec3 from = go.transform().position();
  for (const auto& [stamina, maxAngle] : {std::pair{6, 70.0f}, std::pair{10, 120.0f}}) {
    go.GetComponent<EnemyAttributes>()->SetStamina(stamina);
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
      const Vec3 spot = ai.DecideFightTactic();
      const Vec3 flat(spot.x, 0, spot.z);
      // No camera: no stretch along the screen's long axis.
      EXPECT_GE(glm::length(flat), stats_->enemyMinPositionDistance - 1e-3f);
      EXPECT_LE(glm::length(flat), stats_->enemyMaxPositionDistance + 1e-3f);
      const float angle = glm::degrees(
          std::acos(glm::dot(glm::normalize(flat), glm::normalize(Vec3(from.x, 0, from.z)))));
      EXPECT_GE(angle, stats_->minAngleOffset - 0.5f) << "stamina " << stamina;
      EXPECT_LE(angle, maxAngle + 0.5f) << "stamina " << stamina;
      widest = std::max(widest, angle);
    }
    EXPECT_GT(widest, maxAngle - 25) << "stamina " << stamina;
  }
}

// A main camera behind the player looking along +Z, and HUD zones that span the whole screen.
class AIScreenTest : public AINavTest {
 protected:
  void SetUp() override {
    AINavTest::SetUp();
    RegisterRenderComponents();
    RegisterUiComponents();
    GameObject& camera = world().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition(Vec3(0, 1.7f, -10));
    camera.AddComponent<Camera>();
  }
  void ScreenZone(const std::string& name) {
    GameObject& go = world().CreateObject(name);
    go.transform().SetPosition(Vec3(0, 0, 0));
    go.AddComponent<RectTransform>().SetSizeDelta(Vec2(100000, 100000));
    go.AddComponent<BoxCollider2D>().size = Vec2(100000, 100000);
    go.AddComponent<GameplayZone>();
  }
};

TEST_F(AIScreenTest, SeenInThePlacementZoneItStopsShowsItselfAndRelocates) {
  ScreenZone("Aiming");
  ScreenZone("Middle Zone");
  MakePlayer();
  BoxCollider& wall = Box("Wall", Vec3(0, 1, 5), Vec3(6, 2, 0.5f));
  AIController& ai = MakeNavEnemy(Vec3(2, 0, 12));
  Frames(20);
  ASSERT_EQ(ai.state(), AIState::approach);
  EXPECT_FALSE(ai.visible);
  EXPECT_FALSE(ai.isVisible);

  wall.transform().SetPosition(Vec3(0, 1, 40));
  Step();
  ASSERT_TRUE(ai.isAllowedToFire());
  EXPECT_TRUE(ai.insidePlacementZone);
  EXPECT_TRUE(ai.visible);
  EXPECT_TRUE(ai.isVisible);
  EXPECT_EQ(ai.state(), AIState::fight);
  Step();
  // The rest of the stop was cleared by the fight: a visible enemy sets out at once.
  EXPECT_TRUE(ai.Moved());
  EXPECT_TRUE(ai.Displacing());
  EXPECT_FALSE(AgentOf(ai).isStopped());
  const Vec3 spot = ai.situation().TargetPosition;
  EXPECT_LE(glm::length(Vec3(spot.x, 0, spot.z)),
            stats_->enemyMaxPositionDistance + stats_->enemyMaxEllipticalDistance + 0.01f);

  // The walk ends on arrival or when stuck; it stays in the fight.
  bool walkEnded = false;
  for (int i = 0; i < 240 && !walkEnded; ++i) {
    Step();
    walkEnded = !ai.Displacing();
  }
  EXPECT_TRUE(walkEnded);
  EXPECT_EQ(ai.state(), AIState::fight);
}

// An enemy's renderers are on while it is seen and off otherwise, through every change.
TEST_F(AIScreenTest, RenderersFollowWhetherTheEnemyIsSeen) {
  ScreenZone("Aiming");
  MakePlayer();
  BoxCollider& wall = Box("Wall", Vec3(0, 1, 5), Vec3(6, 2, 0.5f));
  AIController& ai = MakeNavEnemy(Vec3(2, 0, 12));
  GameObject& body = world().CreateObject("Body");
  body.transform().SetParent(&ai.transform(), false);
  SpriteRenderer& sprite = body.AddComponent<SpriteRenderer>();
  const struct {
    Vec3 wallAt;
    bool shown;
  } steps[] = {{Vec3(0, 1, 5), false},
               {Vec3(0, 1, 40), true},
               {Vec3(0, 1, 5), false},
               {Vec3(0, 1, 40), true}};
  for (const auto& s : steps) {
    wall.transform().SetPosition(s.wallAt);
    Frames(3);
    EXPECT_EQ(ai.isVisible, s.shown);
    EXPECT_EQ(sprite.enabled(), s.shown);
  }
}

// The camera turned around: the enemy's projection is mirrored into the frame, but it is behind.
TEST_F(AIScreenTest, AnEnemyBehindTheCameraIsNotSeen) {
  ScreenZone("Aiming");
  ScreenZone("Middle Zone");
  MakePlayer();
  AIController& ai = MakeNavEnemy(Vec3(2, 0, 12));
  Frames(3);
  ASSERT_TRUE(ai.isVisible);
  ASSERT_TRUE(ai.insidePlacementZone);
  Camera::main()->transform().SetEulerAngles(Vec3(0, 180, 0));
  Frames(2);
  EXPECT_FALSE(ai.visible);
  EXPECT_FALSE(ai.isVisible);
  EXPECT_FALSE(ai.insidePlacementZone);
}

// A visible far-zone enemy holds fire at a player his cover shields unless it stands in the
// placement zone (read as the previous frame left it).
class FarZoneVisibleTest : public AIScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FarZoneVisibleTest, ShieldedPlayerIsEngagedOnlyFromThePlacementZone) {
  const bool placementZone = GetParam();
  ScreenZone("Aiming");
  if (placementZone) ScreenZone("Middle Zone");
  MakeZone("Far Zone");
  MakeCover(3, 1.0f, false);
  CharacterMotor& player = MakePlayer();
  Walk(player, Vec3(0, 0, 1), 90);
  ASSERT_TRUE(player.IsInCover());
  AIController& ai = MakeNavEnemy(Vec3(0, 0, 12), WeaponType::Rifle);
  UntilGunReady(ai);
  Step();
  ASSERT_TRUE(ai.visible);  // so it sees the player over the cover
  ASSERT_TRUE(ai.CheckEnemyCoverHit(ai.gameObject(), player.gameObject()));
  EXPECT_EQ(ai.insidePlacementZone, placementZone);
  EXPECT_EQ(ai.isAllowedToFire(), placementZone);
}

INSTANTIATE_TEST_SUITE_P(PlacementZone, FarZoneVisibleTest, ::testing::Bool());

}  // namespace
}  // namespace lc::test
