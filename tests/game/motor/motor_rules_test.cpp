// The game rules built into the motor: death and decay, combo, weapons, reload, look target and
// the dodge's slow motion.
#include <filesystem>

#include "engine/audio/audio_engine.h"
#include "engine/audio/null_backend.h"
#include "engine/platform/platform_services.h"
#include "engine/render/post_effects.h"
#include "engine/store/save_services.h"
#include "game/audio/audio_snapshot_manager.h"
#include "game/core/game_mode.h"
#include "game/services/analytics_event.h"
#include "tests/game/analytics_recorder.h"
#include "tests/game/motor/motor_test_world.h"
#include "tests/support/case_printer.h"
#include "tests/support/recorded_audio.h"

namespace lc::test {
namespace {

// Runs a real CharacterMotor in a small physics world and checks the game rules it applies by
// itself. A test builds a character, sets fields, sends messages or calls input methods, steps
// frames, and then reads the motor and the recorders around it. The shared fixture supplies an
// analytics recorder and a fake spawner, and sound is recorded only after StartAudio. Fixtures
// derived from it add case tables or dodge helpers. Values the motor must find when it wakes go
// through MakeCharacter's callback. Checks made without a frame in between pin down what happens
// at once, the others what an update does.
class FakeEnemiesLeft final : public Behaviour, public MotorEnemiesLeft {
 public:
  int decreases = 0;
  void Decrease() override { ++decreases; }
};

class MotorRulesTest : public MotorTest {
 protected:
  // The base set-up must come first: it creates the "GameManager" object that the last line looks
  // up to attach the fake spawner.
  void SetUp() override {
    MotorTest::SetUp();
    auto& r = ComponentRegistry::Instance();
    r.Register<AnalyticsRecorder, Behaviour>("AnalyticsRecorder");
    r.Register<FakeEnemiesLeft, Behaviour>("FakeEnemiesLeft");
    GameObject& relay = world().CreateObject("Analytics");
    relay.SetTag("AnalyticsManager");
    events_ = &relay.AddComponent<AnalyticsRecorder>();
    spawner_ = &world().Find("GameManager")->AddComponent<FakeSpawner>();
  }

  // An audio engine over the game's banks whose null backend records what played.
  void StartAudio() {
    std::string error;
    ASSERT_TRUE(audio_.Start(error)) << error;
  }
  int Played(std::string_view path) const { return audio_.Played(path); }

  void TearDown() override {
    audio_.Stop();
    MotorTest::TearDown();
  }

  AnalyticsRecorder* events_ = nullptr;
  FakeSpawner* spawner_ = nullptr;
  RecordedAudio audio_;
};

// ---------------------------------------------------------------- death

TEST_F(MotorRulesTest, PlayerDeathIsAnnouncedOnceAndReported) {
  // The position has different values in x and z, so the coordinates reported below can't match by
  // accident.
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(1, 0, 2));
  Frames(2);
  auto& health = *hero.GetComponent<CharacterHealth>();
  // One point more than the health left, so the hit kills whatever the starting health is.
  health.Deal(health.Health + 1, nullptr);
  Frames(2);
  EXPECT_FALSE(hero.IsAlive);
  EXPECT_EQ(hero.GetComponent<MessageCounter>()->dead, 1);
  ASSERT_EQ(events_->names, std::vector<std::string>{"playerDeath"});
  EXPECT_EQ(events_->coordinates[0], "(1.0, 0.0, 2.0)");

  hero.gameObject().SendMessage(kOnDead);  // a second one changes nothing
  Frames(2);
  EXPECT_EQ(events_->names.size(), 1u);
  // Only an enemy's death counts as a kill. The player's is reported to analytics but never
  // reaches the spawner.
  EXPECT_EQ(spawner_->kills, 0);
}

TEST_F(MotorRulesTest, ClearingIsAliveDirectlyIsAnnouncedByTheMotor) {
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0));
  Frames(2);
  // No message is sent here. The motor has to notice the cleared flag in its own update and send
  // kOnDead itself, exactly once over the three frames.
  hero.IsAlive = false;
  Frames(3);
  EXPECT_EQ(hero.GetComponent<MessageCounter>()->dead, 1);
}

TEST_F(MotorRulesTest, DeadEnemyFreezesDecaysAndComesBack) {
  CharacterMotor& enemy = MakeCharacter("Thug", "Enemy", Vec3(0), false, true);
  auto& ai = *enemy.GetComponent<FakeAI>();
  ai.movement = {kForward, 1};
  MakeCover(3, 1.0f, false);
  // One second of walking forward. The cover strip is centred at z = 3 - 0.4 = 2.6 and is 0.8
  // deep, so the enemy enters it at z = 2.2.
  Frames(60);
  ASSERT_TRUE(enemy.IsInCover());

  enemy.gameObject().SendMessage(kOnDead);
  // No frame runs between the message and the checks below, so leaving cover, stopping the AI,
  // counting the kill and reporting the death must all happen inside the message handler.
  const float deathTime = static_cast<float>(Time::time());
  EXPECT_FALSE(enemy.IsInCover());
  EXPECT_EQ(ai.stops, 1);
  EXPECT_EQ(spawner_->kills, 1);
  EXPECT_FLOAT_EQ(enemy.TimeOfDeath(), deathTime);
  EXPECT_EQ(events_->names, std::vector<std::string>{"enemyDeath"});

  const Vec3 at = enemy.transform().position();
  // Stops 0.1 s short of the decay time. The AI still asks for forward movement all this while, so
  // an unmoved body shows that the dead ignore their input.
  Seconds(stats_->enemyTimeToDecay - 0.1f);
  EXPECT_TRUE(spawner_->collected.empty());
  EXPECT_NEAR(Magnitude(enemy.transform().position() - at), 0.0f, 1e-3f);  // frozen
  // Twelve more frames end about 0.1 s past the decay time, and the second after that shows the
  // body isn't collected again.
  Seconds(0.2f);
  EXPECT_EQ(spawner_->collected, std::vector<std::string>{"Thug"});
  Seconds(1);
  EXPECT_EQ(spawner_->collected.size(), 1u);

  // The spawner brings it back: it walks again and its next death counts again.
  ai.movement = {-kForward, 1};
  // The fake spawner only notes the name and leaves the object in the world, so setting the flag
  // back is enough to revive the same motor.
  enemy.IsAlive = true;
  Seconds(0.5f);
  EXPECT_LT(enemy.transform().position().z, at.z - 1);
  enemy.gameObject().SendMessage(kOnDead);
  EXPECT_EQ(spawner_->kills, 2);
  EXPECT_EQ(enemy.GetComponent<MessageCounter>()->dead, 2);
}

// One row per death of a single enemy: the mode and stored setting going in, then the expected
// calls to the enemies-left counter and the vibrator.
struct EnemyDeathCase {
  const char* name;
  GameModes mode;
  int vibrateOff;
  int decreases;
  int vibrations;
};

class MotorEnemyDeathTest : public MotorRulesTest,
                            public ::testing::WithParamInterface<EnemyDeathCase> {};

TEST_P(MotorEnemyDeathTest, CountsDownAndVibratesAsSet) {
  const EnemyDeathCase& c = GetParam();
  prefs().SetInt("VibrateOff", c.vibrateOff);
  platform::PlatformServices services(store::SaveServices::Current());
  int vibrations = 0;
  // Replaces the vibrator with a counter. The lambda ignores its argument, so only the number of
  // vibrations is checked.
  services.SetVibrator([&](float) { ++vibrations; });
  auto& left = world().CreateObject("EnemiesLeft").AddComponent<FakeEnemiesLeft>();

  CharacterMotor& enemy = MakeCharacter("Thug", "Enemy", Vec3(0), false, true);
  Frames(2);
  GameMode::Instance().modeValue = c.mode;  // after its first frame, which reads the settings
  enemy.gameObject().SendMessage(kOnDead);
  EXPECT_EQ(left.decreases, c.decreases);
  EXPECT_EQ(vibrations, c.vibrations);
}

// The last row repeats the first one's mode and changes only the stored setting, so the missing
// vibration can come from nothing else. The survival row shows the opposite split: no countdown,
// but still a vibration.
INSTANTIATE_TEST_SUITE_P(
    Modes, MotorEnemyDeathTest,
    ::testing::Values(EnemyDeathCase{"KillAll", GameModes::CLEAN_HOUSE, 0, 1, 1},
                      EnemyDeathCase{"Survival", GameModes::ALL_NIGHT, 0, 0, 1},
                      EnemyDeathCase{"VibrationOff", GameModes::CLEAN_HOUSE, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- combo

struct ComboCase {
  const char* name;
  bool armed;
  WeaponFireMode mode;
  bool canCombo;
  int after;  // comboCount after AddCombo from 3
};

class MotorComboTest : public MotorRulesTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(MotorComboTest, AddCombo) {
  const ComboCase& c = GetParam();
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0));
  if (c.armed) {
    Gun& gun = GiveGun(hero);
    gun.fireMode = c.mode;
    gun.canCombo = c.canCombo;
    // Weapon numbers start at 1, so this takes Weapons[0] in hand. The unarmed case leaves the
    // number at 0.
    hero.CurrentWeapon = 1;
  }
  Frames(2);
  // Starting from 3 keeps the two outcomes apart: a combo that goes on gives 4, and one that
  // starts over gives 1.
  hero.comboCount = 3;
  hero.AddCombo();
  EXPECT_EQ(hero.comboCount, c.after);
}

// Guns that can't carry a combo, and bare hands, give 1 and not 0, because the call itself counts
// as the first of a new combo.
INSTANTIATE_TEST_SUITE_P(
    Guns, MotorComboTest,
    ::testing::Values(ComboCase{"SemiAutomatic", true, WeaponFireMode::OnlySemi, true, 4},
                      ComboCase{"SelectFireStartsSemi", true, WeaponFireMode::SelectFire, true, 4},
                      ComboCase{"FullAutomatic", true, WeaponFireMode::OnlyAuto, true, 1},
                      ComboCase{"CannotCombo", true, WeaponFireMode::OnlySemi, false, 1},
                      ComboCase{"Unarmed", false, WeaponFireMode::OnlySemi, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotorRulesTest, ResetComboPlaysTheSoundOnlyAfterARealCombo) {
  StartAudio();
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0));
  Frames(1);
  // Counts of 0 and 1 are cleared without a sound. Two is the smallest count that plays it.
  for (int count : {0, 1}) {
    hero.comboCount = count;
    hero.ResetCombo();
    EXPECT_EQ(hero.comboCount, 0);
  }
  EXPECT_EQ(Played("event:/ComboReset"), 0);
  hero.comboCount = 2;
  hero.ResetCombo();
  EXPECT_EQ(hero.comboCount, 0);
  EXPECT_EQ(Played("event:/ComboReset"), 1);
}

// ---------------------------------------------------------------- weapons

TEST_F(MotorRulesTest, WeaponRequestRule) {
  // The callback adds the pistol first, so it becomes weapon 1 and the rifle weapon 2.
  Gun* pistol = nullptr;
  Gun* rifle = nullptr;
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0), false, false, [&](auto& m) {
    pistol = &GiveGun(m, WeaponType::Pistol);
    rifle = &GiveGun(m, WeaponType::Rifle);
  });
  hero.WeaponChangeTime = 0.5f;
  // The character needs to be standing on the floor before the requests, since a request made in
  // the air is ignored, as the end of this test checks.
  Frames(5);
  ASSERT_TRUE(hero.IsGrounded());

  hero.InputWeapon(0);  // the current weapon
  hero.InputWeapon(3);  // no such weapon
  EXPECT_FALSE(hero.IsChangingWeapon());
  EXPECT_EQ(hero.CurrentWeapon, 0);

  hero.InputWeapon(1);
  // The weapon number and GetGun switch at once, and only readiness waits for WeaponChangeTime.
  EXPECT_EQ(hero.CurrentWeapon, 1);
  EXPECT_EQ(hero.GetGun(), pistol);
  EXPECT_TRUE(hero.IsChangingWeapon());
  hero.InputWeapon(2);  // during a change
  EXPECT_EQ(hero.CurrentWeapon, 1);

  // 24 frames of the 30 that 0.5 s takes, so the change is still running. The next 12 bring the
  // total to 36 and finish it.
  Seconds(0.4f);
  EXPECT_FALSE(hero.IsGunReady());
  EXPECT_TRUE(pistol->gameObject().activeSelf());
  EXPECT_FALSE(rifle->gameObject().activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(hero.IsGunReady());

  // Airborne: ignored.
  hero.transform().SetPosition(Vec3(0, 3, 0));
  // Two frames are too short to fall 3 units. Weapon 2 exists and no change is running, so being
  // airborne is the only ground left for refusing it.
  Frames(2);
  ASSERT_FALSE(hero.IsGrounded());
  hero.InputWeapon(2);
  EXPECT_EQ(hero.CurrentWeapon, 1);
}

// The gun in hand is whatever the weapon's item carries now, not what it carried when first asked.
TEST_F(MotorRulesTest, GunInHandFollowsTheWeaponsItem) {
  Gun* pistol = nullptr;
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0), false, false,
                                       [&](auto& m) { pistol = &GiveGun(m); });
  // No frame runs in this test, so each answer has to come from the item as it is at the moment
  // GetGun is called.
  hero.CurrentWeapon = 1;
  ASSERT_EQ(hero.GetGun(), pistol);

  GameObject& other = world().CreateObject("Other Gun");
  Gun& replacement = other.AddComponent<Gun>();
  hero.Weapons[0].Item.Set(&other);
  EXPECT_EQ(hero.GetGun(), &replacement);
  // The weapon's item still refers to the destroyed object, and GetGun must answer null for it.
  // Neither `other` nor `replacement` may be used from here on.
  world().DestroyImmediate(other);
  EXPECT_EQ(hero.GetGun(), nullptr);
  hero.Weapons[0].Item.Set(&pistol->gameObject());
  EXPECT_EQ(hero.GetGun(), pistol);
}

// A dead body keeps still, but one that is moved reads the ground where it now lies.
TEST_F(MotorRulesTest, DeadBodyMovedReadsTheGroundAgain) {
  CharacterMotor& enemy = MakeCharacter("Thug", "Enemy", Vec3(0), false, true);
  Frames(5);
  enemy.gameObject().SendMessage(kOnDead);
  Frames(2);
  ASSERT_TRUE(enemy.IsGrounded());
  enemy.transform().SetPosition(Vec3(0, 3, 0));
  // The floor's top is at y = 0, so the body hangs 3 units above it, and one frame is enough for
  // the motor to see that.
  Frames(1);
  EXPECT_FALSE(enemy.IsGrounded());
  EXPECT_TRUE(enemy.IsFalling());
  // The body is put back by hand, so the ground reading has to change because of the move and not
  // because of a fall.
  enemy.transform().SetPosition(Vec3(0, 0, 0));
  Frames(1);
  EXPECT_TRUE(enemy.IsGrounded());
}

// A cover faces its new way as soon as it (or what it hangs from) turns, however many turns came
// since it was last asked.
TEST_F(MotorRulesTest, CoverFacingFollowsItsTurns) {
  Cover& cover = MakeCover(3, 1.0f, false);
  // Rotations leave small rounding errors, so directions are compared by distance and not for
  // equality.
  const auto near = [](const Vec3& a, const Vec3& b) { return glm::distance(a, b) < 1e-5f; };
  EXPECT_TRUE(near(cover.Forward(), Vec3(0, 0, 1)));
  Transform& t = cover.transform();
  // A positive turn about the up axis takes +Z towards +X, so 90 degrees gives (1, 0, 0).
  t.SetRotation(AngleAxis(90, kUp));
  EXPECT_TRUE(near(cover.Forward(), Vec3(1, 0, 0)));
  t.SetRotation(AngleAxis(45, kUp));
  t.SetRotation(AngleAxis(180, kUp));  // two turns, nothing read between them
  EXPECT_TRUE(near(cover.Forward(), Vec3(0, 0, -1)));
  EXPECT_TRUE(near(cover.Right(), Vec3(-1, 0, 0)));

  GameObject& stand = world().CreateObject("Stand");
  t.SetParent(&stand.transform());
  EXPECT_TRUE(near(cover.Forward(), Vec3(0, 0, -1)));
  // Only the parent turns. Its 90 degrees add to the cover's own 180, and 270 degrees from +Z is
  // -X.
  stand.transform().SetRotation(AngleAxis(90, kUp));
  EXPECT_TRUE(near(cover.Forward(), Vec3(-1, 0, 0)));
}

TEST_F(MotorRulesTest, ReloadMakesTheGunUnreadyForItsReloadTime) {
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0));
  Gun& gun = GiveGun(hero);
  gun.ClipSize = 8;
  gun.Clip = 0;
  gun.ReloadTime = 1;
  hero.CurrentWeapon = 1;
  Frames(2);
  ASSERT_TRUE(hero.IsGunReady());

  hero.InputReload();
  // One frame lets the motor act on the request. With the 54 frames below, 55 of the reload's 60
  // have passed and the clip is still empty; 12 more complete it.
  Step();
  EXPECT_TRUE(gun.IsReloading());
  EXPECT_FALSE(hero.IsGunReady());
  Seconds(0.9f);
  EXPECT_EQ(gun.Clip, 0);
  EXPECT_FALSE(hero.IsGunReady());
  Seconds(0.2f);
  EXPECT_EQ(gun.Clip, 8);
  EXPECT_TRUE(hero.IsGunReady());
}

TEST_F(MotorRulesTest, GunZonesFollowTheWeaponType) {
  // Both zone objects exist before the character wakes, and the guns are added in the callback. No
  // frame runs, so the zones must be assigned by the time MakeCharacter returns.
  GameObject& aiming = world().CreateObject("Aiming");
  GameObject& far = world().CreateObject("Far Zone");
  Gun* pistol = nullptr;
  Gun* rifle = nullptr;
  MakeCharacter("Hero", "Player", Vec3(0), false, false, [&](auto& m) {
    pistol = &GiveGun(m, WeaponType::Pistol);
    rifle = &GiveGun(m, WeaponType::Rifle);
  });
  EXPECT_EQ(pistol->zone.Get(), &aiming);
  EXPECT_EQ(rifle->zone.Get(), &far);
}

struct LookCase {
  const char* name;
  bool armed;
  Vec3 offset;     // from the gun
  float distance;  // of the resulting look target from the gun
};

class MotorLookTest : public MotorRulesTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(MotorLookTest, LookTargetNearTheGunIsPushedOut) {
  const LookCase& c = GetParam();
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0));
  Gun& gun = GiveGun(hero);
  // Without this the gun still hangs on the character and serves as the measuring point, but it
  // isn't in hand.
  if (c.armed) hero.CurrentWeapon = 1;
  Frames(1);
  const Vec3 from = gun.transform().position();
  hero.SetLookTarget(from + c.offset);
  EXPECT_NEAR(Magnitude(hero.LookTarget() - from), c.distance, 1e-4f);
  // Pushing out changes the distance only: the target must stay in the direction that was asked
  // for.
  EXPECT_NEAR(Angle(hero.LookTarget() - from, c.offset), 0.0f, 0.01f);
}

// The offset (0.6, 0, 0.8) has length 1 and is pushed out to 2 when armed, but stays at 1 when
// unarmed. A target 3 away is far enough already, and one 0.005 away is left where it is.
INSTANTIATE_TEST_SUITE_P(Points, MotorLookTest,
                         ::testing::Values(LookCase{"Near", true, Vec3(0.6f, 0, 0.8f), 2.0f},
                                           LookCase{"Far", true, Vec3(0, 0, 3), 3.0f},
                                           LookCase{"AtTheGun", true, Vec3(0.005f, 0, 0), 0.005f},
                                           LookCase{"Unarmed", false, Vec3(0.6f, 0, 0.8f), 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- dodge

class MotorDodgeTest : public MotorRulesTest {
 protected:
  // What the end of the roll does (the animator's roll behaviour).
  static void StartSlowMotion(CharacterMotor& motor) {
    // These flags end at different times: inDodge and canDodge clear with the slow motion, while
    // dodgeEffect stays set until the blur has faded.
    motor.inDodge = motor.dodgeEffect = true;
    motor.dodgeMoment = static_cast<float>(Time::time());
    motor.canDodge = true;
  }
  GameObject& SnapshotHolder() {
    GameObject& go = world().CreateObject("BulletTime");
    go.SetTag("BulletTimeSnapshotManager");
    go.AddComponent<AudioSnapshotManager>().snapshotName = "BulletTime";
    return go;
  }
};

TEST_F(MotorDodgeTest, SlowMotionHoldsForItsDurationThenRestoresTimeAndFadesTheBlur) {
  StartAudio();
  auto& snapshot = *SnapshotHolder().GetComponent<AudioSnapshotManager>();
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0));
  Frames(2);
  // StartSlowMotion sets motor fields only, so the test starts the snapshot itself. Stopping it is
  // left to the motor.
  snapshot.Play();
  StartSlowMotion(hero);
  const double start = Time::time();
  Step();
  EXPECT_FLOAT_EQ(Time::timeScale(), stats_->heroDodgeTimeScale);
  EXPECT_TRUE(hero.slowMoEffect.enabled());
  EXPECT_GT(PostEffects::Current().focusBlur, 0.0f);

  // Follows the clock instead of counting frames, so it works for whatever duration the stats
  // give. It stops 0.05 s early to keep the checks off the frame on which the slow motion ends.
  while (Time::time() - start < stats_->heroDodgeDuration - 0.05) {
    Step();
    ASSERT_TRUE(hero.canDodge);
    ASSERT_FLOAT_EQ(Time::timeScale(), stats_->heroDodgeTimeScale);
  }
  // Near its end the effect stands at its peak of 4. Once the blur has faded it rests at 0.12.
  EXPECT_NEAR(hero.Intensity(), 4.0f, 1e-4f);
  Frames(10);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hero.canDodge);
  EXPECT_FALSE(hero.inDodge);
  EXPECT_TRUE(hero.dodgeEffect);  // the blur still fades
  EXPECT_EQ(Played("event:/DodgeExit"), 1);
  EXPECT_FALSE(snapshot.IsPlaying());

  Seconds(0.6f);
  EXPECT_FALSE(hero.dodgeEffect);
  EXPECT_FALSE(hero.slowMoEffect.enabled());
  EXPECT_FLOAT_EQ(hero.Intensity(), 0.12f);
  EXPECT_EQ(PostEffects::Current().focusBlur, 0.0f);
}

TEST_F(MotorDodgeTest, DeathDuringSlowMotionEndsItOnTheNextFrame) {
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0));
  Frames(2);
  StartSlowMotion(hero);
  Seconds(1);
  ASSERT_FLOAT_EQ(Time::timeScale(), stats_->heroDodgeTimeScale);
  hero.gameObject().SendMessage(kOnDead);
  // Death clears inDodge inside the message, but the time scale and canDodge are restored only by
  // the next update.
  EXPECT_FALSE(hero.inDodge);
  Step();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(hero.canDodge);
}

TEST_F(MotorDodgeTest, PausedGameLeavesTheSlowMotionAlone) {
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0));
  Frames(2);
  StartSlowMotion(hero);
  Step();
  // A scale of 0 stands for the pause. Over 600 frames the motor must neither write its own scale
  // over it nor treat the slow motion as finished.
  Time::SetTimeScale(0);
  Seconds(10);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(hero.canDodge);
}

TEST_F(MotorDodgeTest, RollPushesTheCharacterForward) {
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0), true);
  Frames(2);
  hero.dodging = hero.inDodge = hero.dodgeEffect = true;
  Frames(8);
  // The dodging request clears within eight frames, while the push along the character's facing,
  // +Z, goes on after it.
  EXPECT_FALSE(hero.dodging);  // the roll was seen
  Seconds(0.5f);
  EXPECT_GT(hero.transform().position().z, 2.0f);
  EXPECT_NEAR(hero.transform().position().x, 0.0f, 0.01f);
}

// ---------------------------------------------------------------- animator

TEST_F(MotorRulesTest, FootstepsTwicePerWalkCycleAndNoneStanding) {
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0), true);
  hero.motorSpeed = 2;
  auto& counter = *hero.GetComponent<MessageCounter>();
  Seconds(2);
  EXPECT_EQ(counter.footsteps, 0);
  Walk(hero, kForward, 20);  // into the walk
  ASSERT_TRUE(hero.animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  // Taken once the walk state is reached, so steps made while getting there don't count.
  const int before = counter.footsteps;
  Walk(hero, kForward, 600);  // ten cycles of a one-second walk
  // Ten cycles with two steps each make 20. One either way is allowed for a step that falls on the
  // edge of the counted stretch.
  EXPECT_NEAR(counter.footsteps - before, 20, 1);
}

TEST_F(MotorRulesTest, AimingLayerWeightFollowsWeaponAndCover) {
  MakeCover(3, 1.0f, false);
  CharacterMotor& hero =
      MakeCharacter("Hero", "Player", Vec3(0), true, false, [&](auto& m) { GiveGun(m); });
  const int layer = hero.animator->GetLayerIndex("Aiming");
  ASSERT_GE(layer, 0);
  Frames(2);
  // The gun is carried but not in hand, so owning one isn't enough to raise the layer.
  EXPECT_EQ(hero.animator->GetLayerWeight(layer), 0.0f);
  Walk(hero, kForward, 90);
  ASSERT_TRUE(hero.IsInCover());
  EXPECT_FLOAT_EQ(hero.animator->GetLayerWeight(layer), 0.65f);
  hero.CurrentWeapon = 1;
  Step();
  // The character is still by the cover here: a weapon in hand raises the weight from the cover's
  // 0.65 to full.
  EXPECT_EQ(hero.animator->GetLayerWeight(layer), 1.0f);
}

TEST_F(MotorRulesTest, HitsTiltTheHitBoneAndTheTiltFades) {
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0), false, false, [&](auto& m) {
    m.IK.HitBone = "Spine";
    world().CreateObject("Spine").transform().SetParent(&m.transform(), false);
  });
  Step();
  struct Case {
    Vec3 normal;
    Vec3 euler;
  };
  // The body leans away from the side that was hit: a normal of -Z tips the up axis towards +Z,
  // and one of +X tips it towards -X. The second hit replaces the first tilt instead of adding to
  // it.
  for (const Case& c : {Case{-kForward, Vec3(40, 0, 0)}, Case{kRight, Vec3(0, 0, 40)}}) {
    Hit hit;
    hit.Normal = c.normal;
    hit.Target.Set(&hero.gameObject());
    hero.gameObject().SendMessage(kOnHit, hit);
    EXPECT_NEAR(Angle(hero.HitRotation() * kForward, QuatFromEuler(c.euler) * kForward), 0, 0.01f);
    // Both axes are needed. A tilt about Z leaves the forward axis where it was, so the check
    // above alone would miss it.
    EXPECT_NEAR(Angle(hero.HitRotation() * kUp, QuatFromEuler(c.euler) * kUp), 0, 0.01f);
    EXPECT_EQ(hero.LastHitStrength(), 1.0f);
  }
  Seconds(1);
  EXPECT_EQ(hero.LastHitStrength(), 0.0f);
}

}  // namespace
}  // namespace lc::test
