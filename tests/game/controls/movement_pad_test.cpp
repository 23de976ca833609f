// The movement pad: its input delay, the preservation window after release, automatic movement
// off, several fingers, the knob and the events it reports.
#include "game/controls/desktop_controls.h"
#include "tests/game/controls/controls_fixture.h"

namespace lc::test {
namespace {

constexpr Vec2 kRightOfCentre{140, 100};

class MovementPadTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    rig_ = std::make_unique<ControlsRig>(world());
    controller_ = &world().CreateObject("Player").AddComponent<MobileController>();
  }
  void TearDown() override {
    rig_.reset();
    GameWorldTest::TearDown();
  }
  TouchMovement& Pad() {
    if (!pad_) pad_ = &rig_->MakePad(controller_);
    return *pad_;
  }
  // Puts a finger down and holds it until the pad has steered for one frame.
  void SteerFrom(Vec2 p) {
    Pad();
    rig_->Down(p);
    rig_->Frames(18);  // the 18th frame is the first one more than 16 frames after the press
    ASSERT_TRUE(controller_->HasMovement);
  }
  // Lifts the finger; the frame in which it is seen lifting still steers.
  void Release(Vec2 p) {
    rig_->Up(p);
    rig_->Frame();
  }
  bool Moving() const { return controller_->HasMovement; }

  std::unique_ptr<ControlsRig> rig_;
  MobileController* controller_ = nullptr;
  TouchMovement* pad_ = nullptr;
};

TEST_F(MovementPadTest, SteersOnlyOnceThePressOutlastsTheDelay) {
  Pad();
  rig_->Down(kRightOfCentre);
  rig_->Frames(16);  // 15/64 s after the first frame of the press
  EXPECT_FALSE(Moving());
  rig_->Frame();  // exactly the delay, 16/64 s: not yet
  EXPECT_FALSE(Moving());
  EXPECT_TRUE(pad_->isPressed());
  rig_->Frame();
  ASSERT_TRUE(Moving());
  EXPECT_EQ(controller_->Movement, Vec2(1, 0));  // a direction, never a speed
  EXPECT_EQ(rig_->Count("analogTouched"), 1);
}

TEST_F(MovementPadTest, ReleaseKeepsWalkingForTheWindowThenStopsOnce) {
  SteerFrom(kRightOfCentre);
  rig_->Move({100, 60});
  rig_->Frame();
  EXPECT_EQ(controller_->Movement, Vec2(0, -1));
  Release({100, 60});
  rig_->Frames(31);
  EXPECT_TRUE(Moving());
  EXPECT_EQ(controller_->Movement, Vec2(0, -1));
  EXPECT_EQ(rig_->Count("analogStopped"), 0);
  rig_->Frame();  // 0.5 s after the last steering frame
  EXPECT_FALSE(Moving());
  rig_->Frames(10);
  EXPECT_EQ(rig_->Count("analogStopped"), 1);
  EXPECT_EQ(rig_->Count("analogInterrupt"), 0);
}

TEST_F(MovementPadTest, AutoMoveOffStopsInTheFrameTheFingerLifts) {
  prefs().SetInt("AutoMove", 1);
  SteerFrom(kRightOfCentre);
  Release(kRightOfCentre);
  EXPECT_TRUE(Moving());
  rig_->Frame();
  EXPECT_FALSE(Moving());
  EXPECT_EQ(rig_->Count("analogInterrupt"), 0);
  EXPECT_EQ(rig_->Count("analogStopped"), 1);
}

TEST_F(MovementPadTest, TapShorterThanTheDelayNeverSteersAndCutsPreservedMovement) {
  SteerFrom(kRightOfCentre);
  Release(kRightOfCentre);
  rig_->Frames(5);
  ASSERT_TRUE(Moving());

  rig_->Down({60, 100});
  rig_->Frame();
  rig_->Up({60, 100});
  rig_->Frame();  // seen lifting: pressed, not steering
  EXPECT_EQ(controller_->Movement, Vec2(1, 0));
  rig_->Frame();
  EXPECT_FALSE(Moving());
  EXPECT_EQ(rig_->Count("analogTouched"), 2);
  EXPECT_EQ(rig_->Count("analogInterrupt"), 1);
  EXPECT_EQ(rig_->Count("analogStopped"), 1);
}

TEST_F(MovementPadTest, ResetAnalogEndsTheWindowAtOnce) {
  SteerFrom(kRightOfCentre);
  Release(kRightOfCentre);
  rig_->Frames(3);
  ASSERT_TRUE(Moving());
  pad_->ResetAnalog();
  rig_->Frame();
  EXPECT_FALSE(Moving());
}

TEST_F(MovementPadTest, FingerOnTheCentreGivesNoDirection) {
  Pad();
  rig_->Down(ControlsRig::kPadCentre);
  rig_->Frames(30);
  EXPECT_TRUE(pad_->isPressed());
  EXPECT_FALSE(Moving());
}

TEST_F(MovementPadTest, LowerTouchIndexSteersAndTheDelayCountsOncePerPress) {
  Pad();
  rig_->Down(kRightOfCentre, 0);
  rig_->Frames(10);
  rig_->Down({100, 140}, 1);
  rig_->Frames(7);  // the delay, counted from the first finger
  EXPECT_FALSE(Moving());
  rig_->Frame();
  EXPECT_EQ(controller_->Movement, Vec2(1, 0));
  rig_->Up(kRightOfCentre, 0);
  rig_->Frames(2);  // the second finger is now the first touch and steers at once
  EXPECT_EQ(controller_->Movement, Vec2(0, 1));
  EXPECT_EQ(rig_->Count("analogTouched"), 1);
}

TEST_F(MovementPadTest, FingerSlidingOutOfThePadCountsAsLifted) {
  SteerFrom(kRightOfCentre);
  rig_->Move({400, 100});
  rig_->Frame();
  EXPECT_FALSE(pad_->isPressed());
  EXPECT_TRUE(Moving());  // preserved
  rig_->Frames(32);
  EXPECT_FALSE(Moving());
}

TEST_F(MovementPadTest, UntouchedPadReportsOneStopOnceTheWindowHasPassed) {
  Pad();
  rig_->Frames(40);
  EXPECT_EQ(rig_->Count("analogStopped"), 1);
  EXPECT_EQ(rig_->Count("analogTouched"), 0);
}

TEST_F(MovementPadTest, KnobFollowsTheFingerAndEasesBackAfterTheStop) {
  SteerFrom({130, 120});
  Transform& knob = pad_->Selection->transform();
  EXPECT_EQ(Vec2(knob.position()), Vec2(130, 120));
  Release({130, 120});
  rig_->Frames(31);
  EXPECT_EQ(Vec2(knob.position()), Vec2(130, 120));  // still preserving
  rig_->Frames(64 * 3);
  EXPECT_NEAR(glm::distance(Vec2(knob.position()), ControlsRig::kPadCentre), 0.0f, 0.5f);
}

TEST_F(MovementPadTest, KeysPressThePadLikeAFingerAtItsRim) {
  world().CreateObject("Desktop").AddComponent<DesktopControls>();
  Pad();
  rig_->Key("D", true);
  rig_->Key("W", true);
  rig_->Frames(17);
  EXPECT_FALSE(Moving());  // the same input delay
  rig_->Frame();
  ASSERT_TRUE(Moving());
  EXPECT_NEAR(controller_->Movement.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(controller_->Movement.y, std::sqrt(0.5f), 1e-5f);
  rig_->Key("D", false);
  rig_->Key("W", false);
  rig_->Frames(20);
  EXPECT_TRUE(Moving());  // the same preservation window
  rig_->Frames(20);
  EXPECT_FALSE(Moving());
  EXPECT_EQ(rig_->Count("analogTouched"), 1);
}

}  // namespace
}  // namespace lc::test
