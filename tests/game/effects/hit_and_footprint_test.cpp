// What a bullet leaves where it strikes (an impact mark facing the shooter on scenery, blood on
// the character it was meant for) and the prints of a hidden enemy's feet.
#include "engine/anim/animation.h"
#include "engine/core/world.h"
#include "game/ai/ai_controller.h"
#include "game/ai/register_ai.h"
#include "game/effects/bullet_impact.h"
#include "game/effects/character_footstep_manager.h"
#include "game/effects/gun_effects.h"
#include "game/effects/hit_effect.h"
#include "game/motor/gun.h"
#include "game/motor/motor_messages.h"
#include "tests/game/effects/effects_test_world.h"
#include "tests/game/spawning/allocation_counter.h"

namespace lc::test {
namespace {

TEST(YawToward, FacesThePointAlongTheFloor) {
  EXPECT_NEAR(YawToward(Vec3(0), Vec3(0, 5, 3)), 0, 1e-4f);
  EXPECT_NEAR(YawToward(Vec3(0), Vec3(2, 0, 0)), 90, 1e-4f);
  EXPECT_NEAR(YawToward(Vec3(1, 0, 1), Vec3(0, 0, 0)), -135, 1e-3f);
}

class HitEffectTest : public EffectsTest {
 protected:
  GameObject& Shooter(const Vec3& at, float yaw) {
    GameObject& go = world().CreateObject("Shooter");
    go.transform().SetPosition(at);
    go.transform().SetEulerAngles(Vec3(0, yaw, 0));
    return go;
  }
  Hit HitBy(GameObject& attacker, GameObject* target, const Vec3& at) {
    Hit h;
    h.Position = at;
    h.Damage = 1;
    h.Attacker.Set(&attacker);
    h.Target.Set(target);
    return h;
  }
};

TEST_F(HitEffectTest, SceneryGetsAMarkRaisedAndTurnedToTheShooterUntilItDissipates) {
  GameObject& wall = world().CreateObject("Wall");
  wall.AddComponent<HitEffect>();
  // A shooter without a gun that names its impact leaves the massive one.
  GameObject& shooter = Shooter(Vec3(4, 0, 0), 0);
  stats_->bulletImpactDissipateTime = 0.5f;
  Step();
  wall.SendMessage(kOnHit, HitBy(shooter, nullptr, Vec3(0, 1, 0)));

  ASSERT_EQ(Free(impacts_->pool(3)), BulletImpactManager::kMassivePoolSize - 1);
  GameObject* mark = impacts_->pool(3)->object2Send.Get();
  ASSERT_TRUE(mark && mark->activeInHierarchy());
  EXPECT_EQ(mark->transform().parent(), nullptr);
  EXPECT_NEAR(glm::distance(mark->transform().position(), Vec3(0, 1.1f, 0)), 0, 1e-4f);
  EXPECT_EQ(mark->GetComponent<BulletImpact>()->impactSize, 3);
  // (90, yaw, 0) lays the mark's forward down and points its up axis at the shooter.
  EXPECT_NEAR(glm::distance(mark->transform().up(), Vec3(1, 0, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(mark->transform().forward(), Vec3(0, -1, 0)), 0, 1e-3f);

  Seconds(0.4f);
  EXPECT_TRUE(mark->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(Free(impacts_->pool(3)), BulletImpactManager::kMassivePoolSize);
}

TEST_F(HitEffectTest, AMarkGoesBackToThePoolItsSizeNames) {
  Step();
  GameObject* normal = impacts_->GetNormalImpact();
  ASSERT_TRUE(normal);
  normal->GetComponent<BulletImpact>()->impactSize = 2;
  impacts_->RecycleEffect(*normal);
  EXPECT_EQ(Free(impacts_->pool(2)), BulletImpactManager::kHeavyPoolSize + 1);
  GameObject* odd = impacts_->GetNormalImpact();
  odd->GetComponent<BulletImpact>()->impactSize = 7;
  impacts_->RecycleEffect(*odd);
  EXPECT_EQ(Free(impacts_->pool(1)), BulletImpactManager::kNormalPoolSize - 2)
      << "any other size is left where it is";
}

TEST_F(HitEffectTest, ACharacterBleedsOnlyForTheHitMeantForIt) {
  GameObject& enemy = world().CreateObject("Enemy");
  GameObject& other = world().CreateObject("Other");
  HitEffect& flesh = enemy.AddComponent<HitEffect>();
  flesh.Effect.Set(&enemy);
  stats_->hitEffectDissipateTime = 0.3f;
  GameObject& shooter = Shooter(Vec3(0, 0, -5), 30);
  Step();
  EXPECT_FLOAT_EQ(flesh.DestroyAfter, 0.3f) << "from the tuning record";
  const int full = Free(blood_->pool());
  EXPECT_EQ(full, stats_->absoluteMaxEnemies + 1);

  enemy.SendMessage(kOnHit, HitBy(shooter, &other, Vec3(0, 1, 0)));
  EXPECT_EQ(Free(blood_->pool()), full) << "aimed at another object";
  EXPECT_EQ(Free(impacts_->pool(1)) + Free(impacts_->pool(2)) + Free(impacts_->pool(3)),
            BulletImpactManager::kNormalPoolSize + BulletImpactManager::kHeavyPoolSize +
                BulletImpactManager::kMassivePoolSize)
      << "flesh leaves no impact mark";

  enemy.SendMessage(kOnHit, HitBy(shooter, &enemy, Vec3(0, 1, 0)));
  ASSERT_EQ(Free(blood_->pool()), full - 1);
  const GameObject* blood = blood_->pool()->object2Send.Get();
  ASSERT_TRUE(blood && blood->activeInHierarchy());
  EXPECT_NEAR(glm::distance(blood->transform().position(), Vec3(0, 1.1f, 0)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(blood->transform().forward(), shooter.transform().forward()), 0, 1e-4f)
      << "it sprays on along the shooter's facing";
  Seconds(0.35f);
  EXPECT_EQ(Free(blood_->pool()), full);
}

class FootprintTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    RegisterAIComponents();
    GameObject& go = world().CreateObject("Enemy");
    go.transform().SetPosition(Vec3(2, 0, 5));
    go.transform().SetEulerAngles(Vec3(0, 40, 0));
    ai_ = &go.AddComponent<AIController>();
    ai_->SetEnabled(false);  // only its visibility is read here
    steps_ = &go.AddComponent<CharacterFootstepManager>();
    Step();
  }
  AIController* ai_ = nullptr;
  CharacterFootstepManager* steps_ = nullptr;
};

TEST_F(FootprintTest, AHiddenEnemyLeavesPrintsLeftAndRightAlongWorldXThatFadeAway) {
  ai_->isVisible = false;
  const float side[] = {0.1f, -0.1f, 0.1f};
  for (float s : side) {
    steps_->gameObject().SendMessage(kOnFootstep);
    const GameObject* print = footprints_->pool()->object2Send.Get();
    ASSERT_TRUE(print && print->activeInHierarchy());
    EXPECT_NEAR(glm::distance(print->transform().position(), Vec3(2 + s, 0.01f, 5)), 0, 1e-4f);
    const Vec3 angles = print->transform().eulerAngles();
    EXPECT_NEAR(angles.y, 40, 1e-2f);
    EXPECT_TRUE(print->GetComponent<Animation>()->isPlaying());
  }
  EXPECT_EQ(Free(footprints_->pool()), FootprintManager::kPoolSize - 3);
  const float clip =
      footprints_->pool()->object2Send->GetComponent<Animation>()->ClipLength("Fade");
  ASSERT_GT(clip, 0);
  Seconds(clip + 0.1f);
  EXPECT_EQ(Free(footprints_->pool()), FootprintManager::kPoolSize);
}

TEST_F(FootprintTest, AVisibleEnemyLeavesNone) {
  ai_->isVisible = true;
  steps_->gameObject().SendMessage(kOnFootstep);
  EXPECT_EQ(Free(footprints_->pool()), FootprintManager::kPoolSize);
  EXPECT_FLOAT_EQ(steps_->nextSide(), 1) << "the side turns only with a print";
}

// A gun firing every frame into a wall and a character, with footsteps, once the first round of
// every pool has been out and back.
TEST_F(FootprintTest, ShotsHitsBloodAndPrintsAllocateNothingOnceWarm) {
  if (!allocations::Counting()) GTEST_SKIP() << "allocations are not counted in this build";
  GameObject& gunObject = world().CreateObject("Gun");
  GameObject& aim = world().CreateObject("Aim");
  aim.transform().SetParent(&gunObject.transform(), false);
  Gun& gun = gunObject.AddComponent<Gun>();
  gun.Name = "Pistol";
  gun.Damage = 1;
  gun.Aim.Set(&aim);
  gunObject.AddComponent<GunEffects>();
  GameObject& wall = world().CreateObject("Wall");
  wall.AddComponent<HitEffect>();
  GameObject& body = world().CreateObject("Body");
  body.AddComponent<HitEffect>().Effect.Set(&body);
  ai_->isVisible = false;
  Step();
  Hit onWall, onBody;
  onWall.Attacker.Set(&gunObject);
  onBody.Attacker.Set(&gunObject);
  onBody.Target.Set(&body);
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      gunObject.SendMessage(kOnFire, 0.0f);
      wall.SendMessage(kOnHit, onWall);
      if (i % 4 == 0) body.SendMessage(kOnHit, onBody);
      if (i % 20 == 0) steps_->gameObject().SendMessage(kOnFootstep);
      Step();
    }
  };
  frames(6 * 60);  // longer than any effect is shown: every copy has been out and back
  allocations::Start();
  frames(3 * 60);
  EXPECT_EQ(allocations::Stop(), 0);
}

}  // namespace
}  // namespace lc::test
