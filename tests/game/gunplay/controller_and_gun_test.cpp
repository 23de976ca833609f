// The player's controller (release rule, automatic reload, arming, walking) and the gun (rate,
// long frames, fire modes, the shot order) with the bullets that carry the shot.
#include <cmath>

#include "engine/ui/text.h"
#include "game/motor/gun_ammo.h"

#include "tests/game/gunplay/gunplay_test_world.h"

namespace lc::test {
namespace {

using ControllerTest = GunplayTest;

// The aim point lies 10 m out horizontally at the given bearing from +Z, so the offset is measured
// against the facing the player starts with. One case at 20 degrees must fire and one at 30 must
// not, which places the accepted limit between the two without fixing its exact value.
TEST_F(ControllerTest, ReleasesTheShotOnlyWhenFacingTheAimWithinFirePrecision) {
  struct Case {
    float offsetDegrees;
    bool fires;
  };
  // The motor does not turn here, so the character's facing stays where it is.
  player_->RunningRotationSpeed = 0;
  // Both turn speeds have to be zero. If either were left on, the motor could bring the player
  // round to the aim and the 30 degree case would fire as well.
  player_->ExtraTurnSpeed = 0;
  for (const Case c : {Case{20, true}, Case{30, false}}) {
    rifleLog_->fired.clear();
    const float a = glm::radians(c.offsetDegrees);
    controller_->HasAiming = true;
    controller_->IsAllowedToFire = true;
    controller_->Aiming =
        player_->transform().position() + Vec3(std::sin(a), 1.5f, std::cos(a)) * 10.0f;
    Frames(3);
    controller_->HasAiming = false;
    Frames(40);  // lets a waiting shot go out of the controller's memory for the next case
    EXPECT_EQ(!rifleLog_->fired.empty(), c.fires) << c.offsetDegrees << " degrees off";
  }
}

// Nothing in this test presses reload, so the request can only come from the controller seeing the
// empty clip. The 0.6 s wait covers the 0.5 s reload with a margin, and the controller's own flag
// is checked one frame after the clip.
TEST_F(ControllerTest, EmptyClipRequestsAReloadAtOnce) {
  rifle_->Clip = 0;
  rifle_->ReloadTime = 0.5f;
  Step();
  EXPECT_TRUE(controller_->isReloading());
  EXPECT_TRUE(rifle_->IsReloading());
  Seconds(0.6f);
  EXPECT_EQ(rifle_->Clip, rifle_->ClipSize);
  Step();
  EXPECT_FALSE(controller_->isReloading());
}

// Neither gun is reloaded by input here. The waits add the weapon change and the reload together
// because the second starts only when the first is over.
TEST_F(ControllerTest, AnEmptyGunTakenInHandIsReloadedEvenAfterItsReloadWasCut) {
  rifle_->ReloadTime = pistol_->ReloadTime = 0.5f;
  rifle_->Clip = 0;
  pistol_->Clip = 0;
  Step();
  ASSERT_TRUE(rifle_->IsReloading());
  // Put away mid-reload: the rifle stays empty, and the pistol taken instead is empty too.
  player_->InputWeapon(2);
  Seconds(player_->WeaponChangeTime + pistol_->ReloadTime + 0.2f);
  // More time than the rifle's 0.5 s reload has passed by now, so a clip still at 0 shows that the
  // cut reload did not go on while the gun was put away.
  EXPECT_EQ(rifle_->Clip, 0);
  EXPECT_EQ(pistol_->Clip, pistol_->ClipSize);
  // Back to the rifle: its reload is asked for during the change and starts once it is over.
  player_->InputWeapon(1);
  Seconds(player_->WeaponChangeTime + rifle_->ReloadTime + 0.2f);
  EXPECT_EQ(rifle_->Clip, rifle_->ClipSize);
}

TEST_F(ControllerTest, AReloadIsReportedOnceWithTheRoundsLeftAndAFullClipReloadsNothing) {
  // Returns pointers into the recorder's vector, which a later event may reallocate. Call it again
  // after each step and do not keep an old result.
  const auto reloadEvents = [&] {
    std::vector<const Recorder::Event*> found;
    for (const Recorder::Event& e : analytics_->events)
      if (e.name == "playerReload") found.push_back(&e);
    return found;
  };
  player_->InputReload();
  Step();
  EXPECT_FALSE(rifle_->IsReloading());
  EXPECT_TRUE(reloadEvents().empty()) << "a full clip starts no reload";

  // A partly used clip, so the reported count of 2 can be told from both an empty clip and a full
  // one of 6.
  rifle_->Clip = 2;
  for (int i = 0; i < 3; ++i) {  // a reload key held down asks every frame
    player_->InputReload();
    Step();
  }
  EXPECT_TRUE(rifle_->IsReloading());
  const auto events = reloadEvents();
  // An assertion and not an expectation, because the lines below index the first element.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->Text("ammoCount"), "2");
  EXPECT_EQ(events[0]->Text("coordinates"),
            std::string(FormatVector(player_->transform().position()).view()));
}

// Weapon 0 means empty hands. No input is given, so it is the player's own side that must choose
// weapon 2, and the wait covers the whole weapon change.
TEST_F(ControllerTest, UnarmedPlayerTakesWeaponTwo) {
  player_->CurrentWeapon = 0;
  Seconds(player_->WeaponChangeTime + 0.2f);
  EXPECT_EQ(player_->CurrentWeapon, 2);
}

// With up as +Y and Forward as +Z, right is their cross product, +X. A pad value of (1, 0) must
// therefore raise x and leave z where it was.
TEST_F(ControllerTest, PadSidewaysWalksAlongTheRightOfForward) {
  controller_->Forward = Vec3(0, 0, 1);
  controller_->HasMovement = true;
  controller_->Movement = Vec2(1, 0);
  Seconds(0.5f);
  EXPECT_GT(player_->transform().position().x, 0.5f);
  EXPECT_NEAR(player_->transform().position().z, 0, 0.1f);
}

using GunTest = GunplayTest;

TEST_F(GunTest, LongFrameFiresSeveralShotsWithGrowingLatenessUntilTheClipIsEmpty) {
  rifle_->Clip = 2;
  const std::size_t freeBullets = bullets_->pool()->pool.size();
  rifle_->Fire();
  // At 10 shots a second the period is 0.1 s, so shots fall due at 0, 0.1 and 0.2 s in this one
  // frame. The third is held back only by the clip of 2, and each shot reports how far into the
  // frame it was due.
  world().Step(0.25f);  // 2.5 periods of the rifle
  ASSERT_EQ(rifleLog_->fired.size(), 2u);
  EXPECT_FLOAT_EQ(rifleLog_->fired[0], 0);
  EXPECT_FLOAT_EQ(rifleLog_->fired[1], 0.1f);
  EXPECT_EQ(rifle_->Clip, 0);
  // Each shot takes one bullet out of the pool, and neither has come back by the end of this
  // frame.
  EXPECT_EQ(bullets_->pool()->pool.size(), freeBullets - 2);
  EXPECT_EQ(playerLog_->startFire, 1);
  rifle_->Fire();
  world().Step(0.25f);
  EXPECT_EQ(rifleLog_->fired.size(), 2u) << "an empty clip fires nothing";
}

TEST_F(GunTest, ACharacterThatDiesHoldsItsFire) {
  player_->InputFire();
  Step();  // the first shot; the next one is due a period later
  ASSERT_EQ(rifleLog_->fired.size(), 1u);
  player_->InputFire();
  Step();  // asked for again in the last living frame
  // The message arrives after the second request but before the next shot is due, 0.1 s after the
  // first. The wait that follows spans three periods, so a shot that was still pending would show
  // up in the log.
  player_->gameObject().SendMessage(kOnDead);
  Seconds(0.3f);
  EXPECT_EQ(rifleLog_->fired.size(), 1u) << "no shot leaves a dead character's gun";
  EXPECT_EQ(playerLog_->stopFire, 1);
}

TEST_F(GunTest, SemiAutomaticPullIsOneShotEvenInALongFrame) {
  player_->CurrentWeapon = 2;
  Step();
  pistol_->Rate = 10;
  pistol_->Fire();
  // At a rate of 10 this frame has room for three shots, so a clip that is down by one shows that
  // the fire mode set the limit and not the rate.
  world().Step(0.3f);
  EXPECT_EQ(pistol_->Clip, pistol_->ClipSize - 1);
}

TEST_F(GunTest, ChangeFireModeOnlyForSelectFire) {
  // The starting rate 7, the full-automatic 12 and the semi-automatic 3 all differ, so the rate
  // expected in a row tells which value was copied, or that none was. A select-fire gun in Charge
  // mode has no counterpart to switch to and keeps both its mode and its 7.
  struct Case {
    WeaponFireMode mode;
    WeaponCurrentFireMode before, after;
    float rate;
  };
  const Case cases[] = {
      {WeaponFireMode::OnlySemi, WeaponCurrentFireMode::SemiAutomatic,
       WeaponCurrentFireMode::SemiAutomatic, 7},
      {WeaponFireMode::OnlyAuto, WeaponCurrentFireMode::FullAutomatic,
       WeaponCurrentFireMode::FullAutomatic, 7},
      {WeaponFireMode::SelectFire, WeaponCurrentFireMode::SemiAutomatic,
       WeaponCurrentFireMode::FullAutomatic, 12},
      {WeaponFireMode::SelectFire, WeaponCurrentFireMode::FullAutomatic,
       WeaponCurrentFireMode::SemiAutomatic, 3},
      {WeaponFireMode::SelectFire, WeaponCurrentFireMode::Charge, WeaponCurrentFireMode::Charge, 7},
  };
  for (const Case& c : cases) {
    pistol_->fireMode = c.mode;
    pistol_->currentFireMode = c.before;
    pistol_->Rate = 7;
    pistol_->FullAutoRate = 12;
    pistol_->SemiAutoRate = 3;
    pistol_->ChangeFireMode();
    EXPECT_EQ(pistol_->currentFireMode, c.after) << static_cast<int>(c.mode);
    EXPECT_FLOAT_EQ(pistol_->Rate, c.rate) << static_cast<int>(c.mode);
  }
}

TEST_F(GunTest, ShotConsumesTheOrderScoresAndTheBulletDeliversTheKill) {
  ScoreManager& score = *score_;
  // The kill target and the critical flag are an order for one shot only. The gun must clear both
  // when it fires, or the next shot would carry them again.
  controller_->KillTarget.Set(&enemy_->gameObject());
  controller_->Critical = true;
  player_->SetFireTarget(enemy_->Head());
  rifle_->Fire();
  Step();
  ASSERT_EQ(rifleLog_->fired.size(), 1u);
  EXPECT_FALSE(controller_->KillTarget);
  EXPECT_FALSE(controller_->Critical);
  EXPECT_EQ(player_->comboCount, 1);
  // The flight takes about 0.1 s, so the wait leaves a wide margin before the hit is looked for.
  Seconds(0.3f);  // 10 m at 100 m/s
  ASSERT_EQ(enemyLog_->hits.size(), 1u);
  EXPECT_EQ(enemyLog_->hits[0].Attacker.Get(), &player_->gameObject());
  EXPECT_FLOAT_EQ(enemyLog_->hits[0].Damage, rifle_->Damage);
  EXPECT_TRUE(wallLog_->hits.empty());

  // A stray costs points and the next shot without a kill ends the combo.
  const int before = score.numericScore;
  controller_->StrayShot = true;
  // Two periods of the rifle, so that its rate does not hold back the next shot.
  Seconds(0.2f);
  rifle_->Fire();
  Step();
  EXPECT_EQ(score.numericScore, before - 300);
  // The stray shot takes 300 points but leaves the combo at 1. Only the plain shot after it, with
  // no kill target, brings the combo to 0.
  EXPECT_EQ(player_->comboCount, 1);
  Seconds(0.2f);
  rifle_->Fire();
  Step();
  EXPECT_EQ(player_->comboCount, 0);
}

// Each case flies one bullet straight along +Z for 5 m. What it strikes is decided by the
// references it carries, so the enemy standing 10 m ahead is hit without lying within that
// distance.
TEST_F(GunTest, ProjectileDeliversOnlyWhatItMay) {
  struct Case {
    const char* name;
    bool kill;  // carries the enemy as its kill target
    bool shooterAlive;
    GameObject* miss;    // its miss target
    Recorder* expected;  // who gets "OnHit"; null: nobody
  };
  const Case cases[] = {
      {"kill target", true, true, nullptr, enemyLog_},
      {"kill target of a dead shooter", true, false, nullptr, nullptr},
      {"scenery", false, true, wall_, wallLog_},
      {"a miss on an enemy", false, true, &enemy_->gameObject(), nullptr},
      {"a miss on the player", false, true, &player_->gameObject(), nullptr},
  };
  for (const Case& c : cases) {
    enemyLog_->hits.clear();
    wallLog_->hits.clear();
    playerLog_->hits.clear();
    GameObject* bullet = bullets_->GetBullet();
    ASSERT_TRUE(bullet);
    auto* p = bullet->GetComponent<Projectile>();
    // Taken out of its parent first, so the position set next does not depend on where the pool
    // keeps its bullets.
    bullet->transform().SetParent(nullptr, true);
    bullet->transform().SetPosition(Vec3(0, 1.5f, 0));
    p->Direction = Vec3(0, 0, 1);
    p->Distance = 5;
    // Just one of the two targets is set in each case and the other is cleared, because a pooled
    // bullet may still hold what an earlier flight gave it.
    p->KillTarget.Set(c.kill ? &enemy_->gameObject() : nullptr);
    p->Target.Set(c.kill ? nullptr : c.miss);
    p->Hit = {};
    p->Hit.Attacker.Set(&player_->gameObject());
    p->Hit.Damage = 0;  // nobody dies between the cases
    // Set directly, without a death message, so only the bullet's own check of its shooter is
    // tried. It is put back after the flight for the next case.
    player_->IsAlive = c.shooterAlive;
    // Activated last, when direction, distance, targets and hit are all in place.
    bullet->SetActive(true);
    Seconds(0.2f);
    player_->IsAlive = true;
    EXPECT_FALSE(bullet->activeSelf()) << c.name << ": back in the pool";
    EXPECT_EQ(enemyLog_->hits.size(), c.expected == enemyLog_ ? 1u : 0u) << c.name;
    EXPECT_EQ(wallLog_->hits.size(), c.expected == wallLog_ ? 1u : 0u) << c.name;
    EXPECT_TRUE(playerLog_->hits.empty()) << c.name;
  }
}

TEST_F(GunTest, AmmoCounterShowsTheClipOfTheGunInHand) {
  GameObject& counter = world().CreateObject("Ammo Counter");
  Text& text = counter.AddComponent<Text>();
  counter.AddComponent<GunAmmo>();
  Step();
  EXPECT_EQ(text.text(), "6");
  rifle_->Fire();
  Step();
  EXPECT_EQ(text.text(), "5");
  player_->CurrentWeapon = 2;
  Step();
  // The fixture sets a clip of 6 for the rifle and none for the pistol, so this 10 is the size the
  // pistol gets when it is created.
  EXPECT_EQ(text.text(), "10");
}

}  // namespace
}  // namespace lc::test
