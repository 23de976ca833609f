// Touches on the aiming area, through the controller and the gun, to what the bullet strikes.
#include <algorithm>

#include "engine/physics/physics.h"
#include "tests/game/gunplay/gunplay_test_world.h"
#include "tests/game/spawning/allocation_counter.h"

namespace lc::test {
namespace {

using ShootingScenario = GunplayTest;

// The test casts the same ray through the same pixel as the tap and uses its result as the
// expected one, so the report and the bullet are both checked against the physics and not against
// fixed coordinates.
TEST_F(ShootingScenario, TapOnSceneryFiresOneShotWhereTheMissProbeSays) {
  player_->CurrentWeapon = 2;  // the semi-automatic pistol
  Step();
  // A point on the near face of the wall, 5 m to the side, so that the enemy at x 0 does not stand
  // in the way.
  const Vec2 pixel = ScreenOf(Vec3(5, 2, 19.5f));
  RaycastHit probe;
  ASSERT_TRUE(Physics::Raycast(camera_->ScreenPointToRay(Vec3(pixel, 0)), probe, 1000));
  ASSERT_EQ(probe.gameObject(), wall_);
  const Vec3 playerAtTap = player_->transform().position();

  Tap(pixel);
  ASSERT_EQ(analytics_->events.size(), 1u);
  const Recorder::Event& e = analytics_->events[0];
  EXPECT_EQ(e.name, "semiAutoShotMiss");
  EXPECT_EQ(e.Text("coordinates"), std::string(FormatVector(playerAtTap).view()));
  EXPECT_EQ(e.Text("tgtCoordinates"), std::string(FormatVector(probe.point).view()));
  EXPECT_EQ(e.Text("critical"), "False");
  EXPECT_EQ(e.Text("pixelHit"), std::string(FormatVector(pixel).view()));
  EXPECT_EQ(e.Text("pixelTgt"), "NONE");

  // Long enough for the bullet to arrive, and for a wrongly repeated shot to show in the clip.
  Seconds(1);
  EXPECT_EQ(pistol_->Clip, pistol_->ClipSize - 1) << "one tap, one shot";
  ASSERT_EQ(wallLog_->hits.size(), 1u);
  EXPECT_NEAR(glm::distance(wallLog_->hits[0].Position, probe.point), 0, 1e-3f);
  EXPECT_TRUE(enemyLog_->hits.empty());
}

TEST_F(ShootingScenario, TapOnTheEnemyIsACriticalKillShot) {
  player_->CurrentWeapon = 2;
  Step();
  Touch(TouchPhase::Began, EnemyPixel());
  Step();
  // Read between the press and the lift, because the report must carry the enemy's place as it was
  // when the finger went up.
  const Vec3 enemyAtTap = enemy_->transform().position();
  Touch(TouchPhase::Ended, EnemyPixel());
  Step();
  ASSERT_EQ(analytics_->events.size(), 1u);
  EXPECT_EQ(analytics_->events[0].name, "semiAutoShotHit");
  EXPECT_EQ(analytics_->events[0].Text("critical"), "True");
  EXPECT_EQ(analytics_->events[0].Text("tgtCoordinates"),
            std::string(FormatVector(enemyAtTap).view()));
  Seconds(1);
  ASSERT_EQ(enemyLog_->hits.size(), 1u);
  EXPECT_FALSE(enemy_->IsAlive);
}

// The camera turned around: the enemy behind it projects mirrored near the screen's centre.
// A finger there touches nothing of it (and the scenery ahead is out of reach: no shot at all).
TEST_F(ShootingScenario, AnEnemyBehindTheCameraCannotBeTapped) {
  player_->CurrentWeapon = 2;
  camera_->transform().SetEulerAngles(Vec3(0, 180, 0));
  Step();
  const Vec3 mirrored = camera_->WorldToScreenPoint(enemy_->Body());
  ASSERT_LT(mirrored.z, 0);
  ASSERT_TRUE(aiming_->isInside(Vec2(mirrored)));
  Tap(Vec2(mirrored));
  Seconds(1);
  EXPECT_TRUE(analytics_->events.empty());
  EXPECT_TRUE(enemyLog_->hits.empty());
  EXPECT_TRUE(enemy_->IsAlive);
}

// The finger goes down once and is never lifted, so firing, reloading and firing again all come
// from one held touch.
TEST_F(ShootingScenario, HoldingTheRifleEmptiesTheClipAndReloadsAutomatically) {
  rifle_->ReloadTime = 0.5f;
  Touch(TouchPhase::Began, EnemyPixel());
  int framesToEmpty = -1, framesToRefill = -1;
  // The cap of 120 frames only stops a test that fails. About 30 frames of fire and 30 of
  // reloading are expected, and -1 marks a moment that has not come yet.
  for (int frame = 0; frame < 120 && framesToRefill < 0; ++frame) {
    const int before = rifle_->Clip;
    Step();
    if (framesToEmpty < 0 && rifle_->Clip == 0) {
      framesToEmpty = frame;
      EXPECT_EQ(rifleLog_->fired.size(), static_cast<std::size_t>(rifle_->ClipSize));
      EXPECT_EQ(playerLog_->startFire, 1) << "one stream of fire for the whole clip";
    }
    // The clip only rises when a reload completes, so the first rise after it was empty marks the
    // refill.
    if (framesToEmpty >= 0 && rifle_->Clip > before) framesToRefill = frame;
  }
  ASSERT_GE(framesToEmpty, 0) << "the clip was never emptied";
  ASSERT_GE(framesToRefill, 0) << "the clip was never refilled";
  // Six shots at 10 per second, then a 0.5 s reload that nobody asked for but the controller.
  EXPECT_NEAR(framesToRefill - framesToEmpty, 30, 3);
  EXPECT_EQ(playerLog_->stopFire, 1);
  ASSERT_FALSE(analytics_->events.empty());
  EXPECT_EQ(analytics_->events[0].name, "autoShotHit");
  EXPECT_EQ(analytics_->events[0].Text("critical"), "False");
  Seconds(0.3f);
  // The first hit kills (shots decided while it was in flight hit the body too); from then on
  // the stream goes on as misses.
  EXPECT_FALSE(enemy_->IsAlive);
  EXPECT_GE(enemyLog_->hits.size(), 1u);
  EXPECT_EQ(analytics_->events.back().name, "autoShotMiss");
}

TEST_F(ShootingScenario, MouseStandsInForOneFingerWithoutTouches) {
  input_->SetTouchSupported(false);
  player_->CurrentWeapon = 2;
  Step();
  input_->InjectMouseButton(0, true, EnemyPixel());
  Frames(5);  // a semi-automatic button held down is one shot
  input_->InjectMouseButton(0, false, EnemyPixel());
  Step();
  ASSERT_EQ(analytics_->events.size(), 1u);
  EXPECT_EQ(analytics_->events[0].name, "semiAutoShotHit");

  player_->CurrentWeapon = 1;  // the full-automatic rifle: every held frame is evaluated
  Step();
  // Cleared after the weapon change, so only reports from the held frames are counted.
  analytics_->events.clear();
  input_->InjectMouseButton(0, true, ScreenOf(Vec3(5, 2, 19.5f)));
  Frames(5);
  const auto misses =
      std::count_if(analytics_->events.begin(), analytics_->events.end(),
                    [](const Recorder::Event& e) { return e.name == "autoShotMiss"; });
  // This counts decisions and not shots. Five frames last less than the rifle's 0.1 s period, yet
  // each of them must report.
  EXPECT_EQ(misses, 5);
}

TEST_F(ShootingScenario, IgnoredTouches) {
  struct Case {
    const char* name;
    Vec2 pixel;
    bool gunReady;
  };
  player_->CurrentWeapon = 2;
  Step();
  // The reloading case has to come last, since it leaves the pistol in a 5 s reload that would
  // also block the taps of any case after it.
  const Case cases[] = {
      {"outside the aiming area", Vec2(-10, -10), true},
      {"on empty sky", Vec2(270, 950), true},
      {"while reloading", EnemyPixel(), false},
  };
  for (const Case& c : cases) {
    if (!c.gunReady) {
      pistol_->Clip = 0;
      pistol_->ReloadTime = 5;
      Step();
      ASSERT_FALSE(player_->IsGunReady());
      analytics_->events.clear();  // the reload's own report
    }
    Tap(c.pixel);
    EXPECT_TRUE(analytics_->events.empty()) << c.name;
    EXPECT_FALSE(controller_->HasAiming) << c.name;
  }
}

}  // namespace
}  // namespace lc::test

namespace lc::test {
namespace {

// Everything that could allocate for reasons outside the stream is dealt with before counting
// starts, so a count above 0 points at the firing path itself.
TEST_F(ShootingScenario, HeldStreamAllocatesNothingOnceWarm) {
  if (!allocations::Counting()) GTEST_SKIP() << "allocations are not counted in this build";
  // Two seconds of fire use about 20 rounds, so with 1000 no reload interrupts the measured
  // second.
  rifle_->ClipSize = rifle_->Clip = 1000;
  // Room is reserved so that the logs do not grow while allocations are counted. The event name is
  // still copied into a string, which stays free of allocation only while it is short enough for
  // the string's inline storage, as the 12 characters of autoShotMiss are in the common standard
  // libraries.
  for (Recorder* log : {analytics_, rifleLog_, playerLog_, enemyLog_, wallLog_}) {
    log->events.reserve(1000);
    log->hits.reserve(1000);
    log->fired.reserve(1000);
  }
  Touch(TouchPhase::Began, EnemyPixel());
  Seconds(1);  // warm: the enemy is dead, the stream goes on as misses
  const std::size_t shotsBefore = rifleLog_->fired.size();
  allocations::Start();
  Seconds(1);
  // Counting ends before the expectations, so whatever the test framework allocates is left out.
  const int allocated = allocations::Stop();
  // About ten shots are due in one second at this rate. Without this check a stream that had
  // stopped would pass with no allocations.
  EXPECT_GE(rifleLog_->fired.size() - shotsBefore, 8u) << "the stream went on";
  EXPECT_EQ(allocated, 0);
}

}  // namespace
}  // namespace lc::test
