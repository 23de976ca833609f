// The engagement test, the meter over time and the look target, in small scenes.
#include <gtest/gtest.h>

#include "tests/game/ai/ai_test_world.h"

namespace lc::test {
namespace {

// Counts the shots of the gun it sits on.
class ShotCounter final : public Behaviour {
 public:
  int shots = 0;
  void OnFire(const float&) { ++shots; }
  static void Reflect(TypeBuilder<ShotCounter>& t) { t.On(kOnFire, &ShotCounter::OnFire); }
};

class AIEngagementTest : public AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    ComponentRegistry::Instance().Register<ShotCounter, Behaviour>("ShotCounter");
  }

  struct Outcome {
    int hitFrame = -1;  // frames from the start of the run to the shot that hit
    int misses = 0;     // shots before it
  };
  // Runs until the enemy's gun fires the shot that hits (the meter drops back to 0).
  Outcome RunUntilHit(AIController& ai, int maxFrames) {
    ShotCounter& counter = MotorOf(ai).GetGun()->gameObject().AddComponent<ShotCounter>();
    Outcome out;
    for (int frame = 1; frame <= maxFrames; ++frame) {
      const float before = ai.GetProgress();
      Step();
      if (before >= 90 && ai.GetProgress() < 1) {
        out.hitFrame = frame;
        out.misses = counter.shots - 1;
        break;
      }
    }
    return out;
  }
};

TEST_F(AIEngagementTest, StandingPlayerInTheOpenIsHitAboutASecondAfterEngagement) {
  MakePlayer();
  AIController& ai = MakeEnemy(Vec3(0, 0, 10));  // accuracy 50 against defense 10
  UntilGunReady(ai);
  ASSERT_TRUE(ai.isAllowedToFire());
  EXPECT_TRUE(ai.canSeePlayer);

  const Outcome o = RunUntilHit(ai, 120);
  ASSERT_GT(o.hitFrame, 0);
  EXPECT_NEAR(o.hitFrame, 61, 2);  // 100 points a second; the shot leaves the frame after
  EXPECT_EQ(o.misses, 0);          // no bursts of misses at a standing player in the open
}

TEST_F(AIEngagementTest, RunningPlayerDrawsMissesBeforeTheHit) {
  MakePlayer(Vec3(-20, 0, 0));
  controller_->HasMovement = true;  // the pad held sideways: he runs across the enemy's view
  controller_->Movement = Vec2(1, 0);
  AIController& ai = MakeEnemy(Vec3(0, 0, 10));
  UntilGunReady(ai);
  Frames(5);
  ASSERT_FLOAT_EQ(hero_->Speed(), hero_->TopSpeed());
  ASSERT_NEAR(hero_->Defense(), 53.5f, 1e-3f);

  const Outcome o = RunUntilHit(ai, 900);
  ASSERT_GT(o.hitFrame, 0);
  EXPECT_GT(o.misses, 0);
  // The burst at the last step (98 with BurstCount 7) hits; at 20 × 50 / 53.5 × 30 / 45 = 12.46
  // points a second that is about 470 frames of growth, and the meter holds during bursts.
  EXPECT_GE(o.hitFrame, 460);
}

TEST_F(AIEngagementTest, PlayerShieldedByHisCoverKeepsItsBonusAndDrawsBurstsAtEachStep) {
  MakeCover(3, 1.0f, false);
  CharacterMotor& player = MakePlayer();
  Walk(player, Vec3(0, 0, 1), 90);
  ASSERT_TRUE(player.IsInCover());
  Frames(2);
  ASSERT_FLOAT_EQ(hero_->Defense(), 20);  // standing in cover

  AIController& ai = MakeEnemy(Vec3(0, 0, 12));  // over the obstacle: it sees the crouching head
  UntilGunReady(ai);
  ASSERT_TRUE(ai.isAllowedToFire());
  ASSERT_TRUE(ai.CheckEnemyCoverHit(ai.gameObject(), player.gameObject()));
  const Outcome o = RunUntilHit(ai, 600);
  ASSERT_GT(o.hitFrame, 0);
  EXPECT_GE(o.misses, 6);      // a burst at each of the steps below 98
  EXPECT_GE(o.hitFrame, 117);  // 50 points a second: the cover bonus stays
}

TEST_F(AIEngagementTest, EmptyClipIsReloadedSoTheBurstCanEnd) {
  MakePlayer();
  AIController& ai = MakeEnemy(Vec3(0, 0, 10));
  UntilGunReady(ai);
  Gun& gun = *MotorOf(ai).GetGun();
  gun.Clip = 0;
  Seconds(gun.ReloadTime + 0.5f);
  EXPECT_GT(gun.Clip, 0);
}

TEST_F(AIEngagementTest, WallInTheWayBlocksTheSightRay) {
  MakePlayer();
  Box("Wall", Vec3(0, 1, 5), Vec3(10, 2, 0.5f));
  AIController& ai = MakeEnemy(Vec3(0, 0, 10));
  UntilGunReady(ai);
  Frames(30);
  EXPECT_FALSE(ai.canSeePlayer);
  EXPECT_FALSE(ai.isAllowedToFire());
  EXPECT_EQ(ai.GetProgress(), 0);
  EXPECT_EQ(ai.MissTarget.Get(), nullptr);
}

TEST_F(AIEngagementTest, WithoutAGunItSeesButNeverEngages) {
  MakePlayer();
  AIController& ai = MakeEnemy(Vec3(0, 0, 10));
  ai.Fighting.WeaponToUse = 0;
  Frames(40);
  EXPECT_TRUE(ai.canSeePlayer);
  EXPECT_FALSE(ai.isAllowedToFire());
}

TEST_F(AIEngagementTest, OnlyFireWhenSeenOutsideTheGunsZoneNeverEngages) {
  MakeZone("Aiming");  // the pistol's zone, with no screen area the enemy could be in
  MakePlayer();
  AIController& ai = MakeEnemy(Vec3(0, 0, 10));
  ai.Behaviour.OnlyFireWhenSeen = true;
  UntilGunReady(ai);
  Frames(30);
  EXPECT_TRUE(ai.canSeePlayer);
  EXPECT_FALSE(ai.isAllowedToFire());
  EXPECT_EQ(ai.GetProgress(), 0);
  EXPECT_FALSE(ai.visible);
  EXPECT_FALSE(ai.isVisible);
}

TEST_F(AIEngagementTest, FarZoneWeaponHoldsFireAtAPlayerShieldedByCover) {
  MakeZone("Far Zone");
  MakeCover(3, 1.0f, false);
  CharacterMotor& player = MakePlayer();
  Walk(player, Vec3(0, 0, 1), 90);
  ASSERT_TRUE(player.IsInCover());

  AIController& ai = MakeEnemy(Vec3(0, 0, 12), {}, WeaponType::Rifle);
  UntilGunReady(ai);
  ASSERT_EQ(MotorOf(ai).GetGun()->zone.Get(), &ai.OffScreenZone()->gameObject());
  EXPECT_TRUE(ai.CheckEnemyCoverHit(ai.gameObject(), player.gameObject()));
  EXPECT_FALSE(ai.isAllowedToFire());
}

TEST_F(AIEngagementTest, MeterDrainsByTheWeaponsZone) {
  MakeZone("Far Zone");
  MakePlayer();
  Box("Wall", Vec3(0, 1, 5), Vec3(30, 2, 0.5f));
  AIController& pistol = MakeEnemy(Vec3(-4, 0, 10));
  AIController& rifle = MakeEnemy(Vec3(4, 0, 10), {}, WeaponType::Rifle);
  UntilGunReady(pistol);
  UntilGunReady(rifle);
  pistol.SetProgress(60);
  rifle.SetProgress(60);
  Frames(60);
  EXPECT_NEAR(pistol.GetProgress(), 57, 0.01f);  // 3 a second: 20 s from 60 to 0
  EXPECT_NEAR(rifle.GetProgress(), 27, 0.05f);   // 3 × 10 × (1 − 1 + 1.1) = 33 a second
  Frames(60 * 18);
  EXPECT_NEAR(pistol.GetProgress(), 3, 0.05f);
  EXPECT_EQ(rifle.GetProgress(), 0);
  Frames(62);  // the frame that crosses 0 may leave a little below it; the next one clears it
  EXPECT_EQ(pistol.GetProgress(), 0);
}

TEST_F(AIEngagementTest, DrainFollowsTheWeaponFromTheFrameItIsTaken) {
  MakeZone("Far Zone");
  MakePlayer();
  Box("Wall", Vec3(0, 1, 5), Vec3(30, 2, 0.5f));
  AIController& ai = MakeEnemy(Vec3(0, 0, 10), {}, WeaponType::Pistol, WeaponType::Rifle);
  UntilGunReady(ai);
  ai.SetProgress(60);
  ai.Fighting.WeaponToUse = 2;  // the rifle, whose zone is the far zone
  Step();
  ASSERT_EQ(MotorOf(ai).CurrentWeapon, 2);
  EXPECT_NEAR(ai.GetProgress(), 60 - 33.0f / 60, 1e-3f);  // not the pistol's 3 a second
}

TEST_F(AIEngagementTest, CloseLookTargetIsPushedOutToThreeTimesItsDistance) {
  CharacterMotor& player = MakePlayer();
  AIController& ai = MakeEnemy(Vec3(0, 0, 1.5f));
  UntilGunReady(ai);
  Step();
  ASSERT_TRUE(ai.isAllowedToFire());
  const Vec3 head = player.Head();
  const Vec3 enemy = ai.transform().position();
  const Vec3 expected = head + 2.0f * Vec3(head.x - enemy.x, 0, head.z - enemy.z);
  EXPECT_NEAR(MotorOf(ai).LookTarget().x, expected.x, 0.05f);
  EXPECT_NEAR(MotorOf(ai).LookTarget().z, expected.z, 0.05f);
}

}  // namespace
}  // namespace lc::test
