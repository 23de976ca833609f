// The dodge and traversal buttons: what counts as a tap, the dodge's cooldown and its gauge, the
// tap traversal, a dead player's buttons and the desktop dodge key.
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "game/controls/action_button_touch.h"
#include "game/controls/desktop_controls.h"
#include "tests/game/dodge/dodge_test_world.h"
#include "tests/support/case_printer.h"

namespace lc::test {
namespace {

bool Dodging(const CharacterMotor& m) {
  return m.inDodge && m.dodging && m.dodgeEffect;
}

struct TapCase {
  const char* name;
  int frames;  // seen down, at 60 frames a second
  bool tap;
};

class DodgeTapTest : public DodgeTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(DodgeTapTest, OnlyAPressOfAtMostTheInputDelayDodges) {
  CharacterMotor& hero = MakeHero(Vec3(1, 0, 2));
  MakeDodgeButton();
  Seconds(1.2f);  // the first cooldown has run
  Press(kDodgeButton, GetParam().frames);
  EXPECT_EQ(Dodging(hero), GetParam().tap);
  ASSERT_EQ(events_->Count("playerInputAbility"), GetParam().tap ? 1 : 0);
  if (GetParam().tap) {
    EXPECT_EQ(events_->coordinates.back(), "(1.0, 0.0, 2.0)");
  }
}

INSTANTIATE_TEST_SUITE_P(Presses, DodgeTapTest,
                         ::testing::Values(TapCase{"Quick", 2, true},
                                           TapCase{"ExactlyTheDelay", 12, true},
                                           TapCase{"OneFrameLonger", 13, false},
                                           TapCase{"Held", 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DodgeTest, TouchesOutsideTheButtonAndLaterFingersStartNoPress) {
  CharacterMotor& hero = MakeHero();
  MakeDodgeButton();
  Seconds(1.2f);
  Press(kDodgeButton + Vec2(41, 0), 1);  // just outside its collider
  EXPECT_FALSE(Dodging(hero));

  // The press runs from the first finger; a second one joining does not restart it, so lifting
  // both after 0.3 s is no tap even though the second was down for only 0.15 s.
  Down(kDodgeButton, 0);
  Frames(9);
  Down(kDodgeButton, 1);
  Frames(9);
  Up(kDodgeButton, 0);
  Up(kDodgeButton, 1);
  Frames(2);
  EXPECT_FALSE(Dodging(hero));
  EXPECT_EQ(events_->Count("playerInputAbility"), 0);
}

TEST_F(DodgeTest, GaugeFillsOverTheCooldownAndOnlyAFullOneTakesATap) {
  CharacterMotor& hero = MakeHero();
  HorizontalDodgeUI& button = MakeDodgeButton();
  auto& animator = button.gameObject().AddComponent<Animator>();
  std::string error;
  animator.SetController(AnimatorController::LoadFile(
      std::string(LC_SOURCE_DIR) + "/content/animators/DodgeButton.json", "DodgeButton", error));
  ASSERT_TRUE(animator.boundController()) << error;
  const RectTransform& gauge = *button.progress;
  Frames(2);
  hero.dodgeMoment = static_cast<float>(Time::time());

  Seconds(0.55f);  // half of the 1.1 s
  EXPECT_NEAR(gauge.anchorMax().y, 0.5f, 0.02f);
  EXPECT_EQ(gauge.anchorMax().x, 1.0f);
  EXPECT_FALSE(button.dodgeEnabled());
  Press(kDodgeButton, 3);
  EXPECT_FALSE(Dodging(hero));
  EXPECT_TRUE(events_->names.empty());  // refused without any event

  Seconds(0.6f);
  EXPECT_EQ(gauge.anchorMax(), Vec2(1, 1));
  EXPECT_TRUE(button.dodgeEnabled());
  EXPECT_TRUE(animator.GetBool("dodgeEnabled"));
  Press(kDodgeButton, 3);
  EXPECT_TRUE(Dodging(hero));
  EXPECT_EQ(events_->Count("playerInputAbility"), 1);

  // A new dodge moment empties the gauge and tells the animator.
  hero.dodgeMoment = static_cast<float>(Time::time());
  Step();
  EXPECT_LT(gauge.anchorMax().y, 0.05f);
  EXPECT_FALSE(animator.GetBool("dodgeEnabled"));
}

TEST_F(DodgeTest, NoCooldownAtAllWaitsForNothing) {
  stats_->heroBaseDodgeCooldown = -0.6f;  // RollingCooldown 0
  CharacterMotor& hero = MakeHero();
  HorizontalDodgeUI& button = MakeDodgeButton();
  Frames(2);
  // Right at the dodge moment: 0 ÷ 0, or a rounding step either side of it.
  const float v = button.CalculateDodgeCooldown(static_cast<float>(Time::time()));
  EXPECT_GE(v, HorizontalDodgeUI::kReady);
  hero.dodgeMoment = static_cast<float>(Time::time());
  Step();
  EXPECT_EQ(button.progress->anchorMax(), Vec2(1, 1));
  EXPECT_TRUE(button.dodgeEnabled());
}

TEST_F(DodgeTest, DeadPlayersGaugesAreHiddenButTheDodgeStillTakesATap) {
  CharacterMotor& hero = MakeHero();
  HorizontalDodgeUI& dodge = MakeDodgeButton();
  DodgeUI& vault = MakeVaultButton();
  Seconds(1.2f);
  EXPECT_TRUE(dodge.progress->gameObject().activeSelf());
  EXPECT_TRUE(vault.progress->activeSelf());

  hero.gameObject().SendMessage(kOnDead);
  Step();
  EXPECT_FALSE(dodge.progress->gameObject().activeSelf());
  EXPECT_FALSE(vault.progress->activeSelf());
  Press(kDodgeButton, 2);
  EXPECT_TRUE(hero.inDodge && hero.dodgeEffect);
}

TEST_F(DodgeTest, TapOnTheTraversalButtonVaultsOnceAndReportsIt) {
  MakeCover(3, 1.0f, true);
  CharacterMotor& hero = MakeHero(Vec3(0.4f, 0, 0));
  MakeVaultButton();
  Walk(hero, kForward, 90);
  ASSERT_TRUE(hero.IsInCover());

  Press(kVaultButton, 30);  // held: nothing when it ends
  EXPECT_FALSE(hero.IsClimbing());
  EXPECT_EQ(events_->Count("playerInputTraversal"), 0);

  Press(kVaultButton, 4);
  bool climbed = false;
  for (int i = 0; i < 60; ++i, Step()) climbed = climbed || hero.IsClimbing();
  EXPECT_TRUE(climbed);
  EXPECT_EQ(events_->Count("playerInputTraversal"), 1);
}

TEST_F(DodgeTest, DesktopDodgeKeyTapsTheDodgeButton) {
  CharacterMotor& hero = MakeHero();
  MakeDodgeButton();
  world().CreateObject("Desktop").AddComponent<DesktopControls>();
  Seconds(1.2f);
  const int shift = Input::Scancode("Left Shift");
  input().InjectKey(shift, true);
  Frames(20);  // held too long: no dodge
  input().InjectKey(shift, false);
  Frames(3);
  EXPECT_FALSE(Dodging(hero));
  input().InjectKey(shift, true);
  Frames(3);
  input().InjectKey(shift, false);
  Frames(3);
  EXPECT_TRUE(Dodging(hero));
}

}  // namespace
}  // namespace lc::test
