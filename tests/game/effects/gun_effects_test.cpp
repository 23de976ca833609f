// What every shot and reload shows and sounds like: the flash by damage, the shell, the shot
// event named after the gun, the lever sounds, and pools that run dry rather than grow.
#include "game/effects/gun_effects.h"
#include "engine/core/world.h"
#include "game/motor/gun.h"
#include "game/motor/motor_messages.h"
#include "tests/game/effects/effects_test_world.h"

namespace lc::test {
namespace {

TEST(MuzzleFlashFor, TruncatedDamageChoosesTheFlash) {
  struct Case {
    float damage;
    bool shown;
    GunParticle kind;
  };
  const Case cases[] = {{0.9f, false, {}},
                        {1, true, GunParticle::Small},
                        {1.9f, true, GunParticle::Small},
                        {2, true, GunParticle::Large},
                        {3.99f, true, GunParticle::Large},
                        {4, false, {}},
                        {100, false, {}},
                        {-2, false, {}}};
  for (const Case& c : cases) {
    GunParticle kind = GunParticle::Shell;
    EXPECT_EQ(MuzzleFlashFor(c.damage, kind), c.shown) << c.damage;
    if (c.shown) {
      EXPECT_EQ(kind, c.kind) << c.damage;
    }
  }
}

class GunEffectsTest : public EffectsTest {
 protected:
  // A gun named `name` at (1, 1, 2) with its muzzle 0.3 m ahead.
  GunEffects& MakeGun(const std::string& name, float damage, bool muzzle = true) {
    GameObject& go = world().CreateObject(name + " Gun");
    go.transform().SetPosition(Vec3(1, 1, 2));
    Gun& gun = go.AddComponent<Gun>();
    gun.Name = name;
    gun.Damage = damage;
    if (muzzle) {
      GameObject& aim = world().CreateObject("Aim");
      aim.transform().SetParent(&go.transform(), false);
      aim.transform().SetLocalPosition(Vec3(0, 0, 0.3f));
      gun.Aim.Set(&aim);
    }
    GunEffects& effects = go.AddComponent<GunEffects>();
    Step();
    return effects;
  }
  const PoolManager* Pool(GunParticle kind) const { return particles_->pool(kind); }
  void Fire(GunEffects& gun, float delay = 0) { gun.gameObject().SendMessage(kOnFire, delay); }
};

TEST_F(GunEffectsTest, EveryShotShowsItsFlashAndShellAndSoundsAtOnceThenTheyGoBack) {
  struct Case {
    float damage;
    int small, large;  // flashes taken
  };
  for (const Case c : {Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 0, 1}, Case{4, 0, 0}}) {
    SCOPED_TRACE(c.damage);
    GunEffects& gun = MakeGun("Pistol", c.damage);
    const std::size_t shotsBefore = Plays("event:/PistolShot").size();
    Fire(gun);
    EXPECT_EQ(Plays("event:/PistolShot").size(), shotsBefore + 1) << "in the same frame";
    EXPECT_EQ(Free(Pool(GunParticle::Small)), 30 - c.small);
    EXPECT_EQ(Free(Pool(GunParticle::Large)), 30 - c.large);
    EXPECT_EQ(Free(Pool(GunParticle::Shell)), 29) << "a shell for every shot";
    const Vec3 at = Plays("event:/PistolShot").back().position;
    EXPECT_NEAR(glm::distance(at, Vec3(1, 1, 2)), 0, 1e-4f) << "heard at the gun";

    Seconds(0.6f);
    EXPECT_EQ(Free(Pool(GunParticle::Small)) + Free(Pool(GunParticle::Large)), 60)
        << "flashes last half a second";
    EXPECT_EQ(Free(Pool(GunParticle::Shell)), 29) << "shells last a second";
    Seconds(0.5f);
    EXPECT_EQ(Free(Pool(GunParticle::Shell)), 30);
    world().Destroy(gun.gameObject());
    Step();
  }
}

TEST_F(GunEffectsTest, TheFlashIsAtTheMuzzleAndTheShellAtTheGun) {
  GunEffects& gun = MakeGun("Rifle", 2);
  Fire(gun);
  const GameObject* flash = Pool(GunParticle::Large)->object2Send.Get();
  const GameObject* shell = Pool(GunParticle::Shell)->object2Send.Get();
  ASSERT_TRUE(flash && shell);
  EXPECT_TRUE(flash->activeInHierarchy() && shell->activeInHierarchy());
  EXPECT_EQ(flash->transform().parent(), &gun.GetComponent<Gun>()->Aim->transform());
  EXPECT_NEAR(glm::distance(flash->transform().position(), Vec3(1, 1, 2.3f)), 0, 1e-4f);
  EXPECT_EQ(shell->transform().parent(), nullptr);
  EXPECT_NEAR(glm::distance(shell->transform().position(), Vec3(1, 1, 2)), 0, 1e-4f);
  EXPECT_EQ(Plays("event:/RifleShot").size(), 1u) << "the event is the gun's name + \"Shot\"";
}

TEST_F(GunEffectsTest, ABurstBeyondThePoolShowsNothingForTheExcessShots) {
  GunEffects& gun = MakeGun("Pistol", 1);
  for (int i = 0; i < 31; ++i) Fire(gun);
  EXPECT_EQ(Free(Pool(GunParticle::Small)), 0);
  EXPECT_EQ(Free(Pool(GunParticle::Shell)), 0);
  EXPECT_EQ(Plays("event:/PistolShot").size(), 31u) << "the sound comes in every case";
  Seconds(1.1f);
  EXPECT_EQ(Free(Pool(GunParticle::Small)), 30) << "all back, none lost, none made";
  EXPECT_EQ(Free(Pool(GunParticle::Shell)), 30);
}

TEST_F(GunEffectsTest, ALateShotShowsAndSoundsItsDelayLater) {
  GunEffects& gun = MakeGun("Pistol", 1);
  Fire(gun, 0.25f);
  EXPECT_TRUE(Plays("event:/PistolShot").empty());
  EXPECT_EQ(Free(Pool(GunParticle::Small)), 30);
  Seconds(0.2f);
  EXPECT_TRUE(Plays("event:/PistolShot").empty());
  Seconds(0.1f);
  EXPECT_EQ(Plays("event:/PistolShot").size(), 1u);
  EXPECT_EQ(Free(Pool(GunParticle::Small)), 29);
}

TEST_F(GunEffectsTest, AGunWithoutMuzzleShowsAndSoundsNothing) {
  GunEffects& gun = MakeGun("Pistol", 1, false);
  Fire(gun);
  EXPECT_TRUE(Plays().empty());
  EXPECT_EQ(Free(Pool(GunParticle::Shell)), 30);
}

TEST_F(GunEffectsTest, AReloadPlaysTheEjectAndThenTheRechamberLever) {
  GunEffects& gun = MakeGun("Pistol", 1);
  gun.GetComponent<Gun>()->rechamberDelay = 0.4f;
  gun.gameObject().SendMessage(kOnReloadStart);
  Seconds(0.05f);
  EXPECT_TRUE(Plays("event:/EjectLeaver").empty());
  Seconds(0.1f);
  EXPECT_EQ(Plays("event:/EjectLeaver").size(), 1u);
  EXPECT_TRUE(Plays("event:/RechamberLeaver").empty());
  Seconds(0.3f);  // 0.45 s in
  EXPECT_TRUE(Plays("event:/RechamberLeaver").empty());
  Seconds(0.1f);
  EXPECT_EQ(Plays("event:/RechamberLeaver").size(), 1u);
}

}  // namespace
}  // namespace lc::test
