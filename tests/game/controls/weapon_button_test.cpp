// Weapon buttons: selecting, switching the fire mode, the tutorial's lock, the look, and the
// desktop keys that press them.
#include "game/controls/weapon_button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/controls/desktop_controls.h"
#include "tests/game/controls/controls_fixture.h"
#include "tests/game/motor/motor_test_world.h"

namespace lc::test {
namespace {

// Puts a character with two guns into a world that has the controls rig. The order in which the
// guns are given fixes their numbers: the pistol is weapon 1 and the rifle is weapon 2, and a
// button's weaponOrder refers to these numbers.
class WeaponButtonTest : public MotorTest {
 protected:
  void SetUp() override {
    MotorTest::SetUp();
    // Passing the motor world's own tuning record makes the rig write its delays there instead of
    // creating a second "GameManager".
    rig_ = std::make_unique<ControlsRig>(world(), stats_);
    motor_ = &MakeCharacter("Hero", "Player", Vec3(0));
    pistol_ = &GiveGun(*motor_);
    rifle_ = &GiveGun(*motor_, WeaponType::Rifle);
    Frames(5);  // grounded: weapons can change
  }
  void TearDown() override {
    // As the rig unregisters its input system from the world, it goes before the base class tears
    // down.
    rig_.reset();
    MotorTest::TearDown();
  }

  // Plain pointers to objects that the world owns; MakeButton fills them in.
  struct Look {
    GameObject* selected;
    GameObject* notSelected;
    GameObject* icon;
  };
  // The object stays inactive until the order, the motor and the optional parts are set, so the
  // button does not become active half configured. Without a Look the button has no backgrounds or
  // icon, which is enough for tests that only press it.
  WeaponButton& MakeButton(int order, Look* look = nullptr) {
    GameObject& go = world().CreateObject(order == 1 ? "Primary Weapon" : "Secondary Weapon");
    go.SetActive(false);
    WeaponButton& b = go.AddComponent<WeaponButton>();
    b.weaponOrder = order;
    b.Motor.Set(motor_);
    if (look) {
      for (GameObject** part : {&look->selected, &look->notSelected, &look->icon}) {
        *part = &world().CreateObject("Part");
        (*part)->transform().SetParent(&go.transform(), false);
      }
      b.selectedBackground.Set(look->selected);
      b.notSelectedBackground.Set(look->notSelected);
      b.Icon.Set(look->icon);
    }
    go.SetActive(true);
    return b;
  }
  // Needs at least one recorded event, so callers press a button first.
  const AnalyticsEvent& LastEvent() const { return rig_->events->events.back(); }
  static std::string_view Text(const AnalyticsEvent& e, std::string_view key) {
    const EventParams::Entry* entry = e.data.Find(key);
    // A missing parameter gives a readable mismatch in the test output instead of a null
    // dereference.
    return entry ? entry->value.text.view() : std::string_view("(absent)");
  }

  std::unique_ptr<ControlsRig> rig_;
  CharacterMotor* motor_ = nullptr;
  Gun* pistol_ = nullptr;
  Gun* rifle_ = nullptr;
};

TEST_F(WeaponButtonTest, PressingAnotherWeaponTakesItAndReportsTheChange) {
  // A position away from the origin keeps the reported coordinates from matching a zero vector by
  // chance.
  motor_->transform().SetPosition(Vec3(1.25f, 0, -2));
  WeaponButton& button = MakeButton(2);
  Frames(1);
  // Pressing the weapon already in hand would switch its fire mode instead, so the test first
  // makes sure that weapon 2 is not in hand.
  ASSERT_NE(motor_->CurrentWeapon, 2);
  button.Press();
  // No frame is stepped after the press: the weapon number and the event are both expected before
  // Press returns.
  EXPECT_EQ(motor_->CurrentWeapon, 2);
  ASSERT_EQ(rig_->events->names.back(), "weaponChange");
  EXPECT_EQ(Text(LastEvent(), "weaponID"), "2");
  EXPECT_EQ(Text(LastEvent(), "coordinates"), FormatVector(motor_->transform().position()).view());
}

TEST_F(WeaponButtonTest, PressingTheWeaponInHandSwitchesOnlySelectFireGuns) {
  struct Case {
    WeaponFireMode offered;
    WeaponCurrentFireMode before, after;
    const char* reported;
  };
  // The reported mode is the one before the press: the first row goes from semi to full automatic
  // and reports "SemiAutomatic". Guns that cannot switch still send the event. Neighbouring rows
  // report different modes, so an event left over from the previous row would fail the text check.
  const Case cases[] = {
      {WeaponFireMode::SelectFire, WeaponCurrentFireMode::SemiAutomatic,
       WeaponCurrentFireMode::FullAutomatic, "SemiAutomatic"},
      {WeaponFireMode::SelectFire, WeaponCurrentFireMode::FullAutomatic,
       WeaponCurrentFireMode::SemiAutomatic, "FullAutomatic"},
      {WeaponFireMode::OnlySemi, WeaponCurrentFireMode::SemiAutomatic,
       WeaponCurrentFireMode::SemiAutomatic, "SemiAutomatic"},
      {WeaponFireMode::OnlyAuto, WeaponCurrentFireMode::FullAutomatic,
       WeaponCurrentFireMode::FullAutomatic, "FullAutomatic"},
      {WeaponFireMode::Charge, WeaponCurrentFireMode::Charge, WeaponCurrentFireMode::Charge,
       "Charge"},
  };
  WeaponButton& button = MakeButton(1);
  motor_->InputWeapon(1);
  Frames(60);
  // The presses below act on the fire mode only if weapon 1 is already in hand, so this is settled
  // before the loop.
  ASSERT_EQ(motor_->CurrentWeapon, 1);
  for (const Case& c : cases) {
    // The enum value is used as an index, so the name table has to be in the order of the values.
    SCOPED_TRACE(std::string(EnumNames<WeaponFireMode>::names[static_cast<int>(c.offered)]));
    pistol_->fireMode = c.offered;
    pistol_->currentFireMode = c.before;
    button.Press();
    EXPECT_EQ(pistol_->currentFireMode, c.after);
    ASSERT_EQ(rig_->events->names.back(), "fireModeChange");
    EXPECT_EQ(Text(LastEvent(), "currentFireMode"), c.reported);
    EXPECT_EQ(motor_->CurrentWeapon, 1);
  }
}

TEST_F(WeaponButtonTest, LockedOrMotorlessButtonIgnoresPresses) {
  WeaponButton& locked = MakeButton(2);
  locked.canPress = false;
  WeaponButton& motorless = MakeButton(2);
  Frames(1);
  // The reference is cleared after a frame has run, so the button has already worked with a motor
  // when it loses it.
  motorless.Motor.Reset();  // as when the player's object is gone
  const int before = motor_->CurrentWeapon;
  // Both buttons ask for weapon 2, which is not in hand after set-up, so a press that got through
  // would change the weapon and record an event.
  locked.Press();
  motorless.Press();
  EXPECT_EQ(motor_->CurrentWeapon, before);
  EXPECT_TRUE(rig_->events->names.empty());
}

TEST_F(WeaponButtonTest, LookFollowsTheWeaponInHandAndHidesWhenThePlayerDies) {
  Look one{}, two{};
  MakeButton(1, &one);
  MakeButton(2, &two);
  motor_->InputWeapon(1);
  Frames(2);
  EXPECT_TRUE(one.selected->activeSelf());
  EXPECT_FALSE(one.notSelected->activeSelf());
  EXPECT_FALSE(two.selected->activeSelf());
  EXPECT_TRUE(two.notSelected->activeSelf());
  EXPECT_TRUE(one.icon->activeSelf());

  // Only the motor's flag changes; the buttons have to notice it themselves in the next frame. All
  // six parts must then be hidden, including the background for weapons not in hand.
  motor_->IsAlive = false;
  Frames(1);
  for (const Look* look : {&one, &two})
    for (const GameObject* part : {look->selected, look->notSelected, look->icon})
      EXPECT_FALSE(part->activeSelf());
}

TEST_F(WeaponButtonTest, FingerOnTheHudButtonPressesIt) {
  UiSystem ui;
  world().AddSystem(ui);
  world().CreateObject("EventSystem").AddComponent<EventSystem>();
  GameObject& canvas = world().CreateObject("HUD");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  GameObject& go = world().CreateObject("Secondary Weapon");
  go.transform().SetParent(&canvas.transform(), false);
  go.AddComponent<RectTransform>().SetSizeDelta({200, 100});
  go.AddComponent<Image>();
  WeaponButton& button = go.AddComponent<WeaponButton>();
  button.weaponOrder = 2;
  button.Motor.Set(motor_);
  rig_->Frame();
  const Vec2 centre(go.transform().position());
  // The finger goes down and lifts at the same point with a frame after each, so the UI sees both
  // halves of a click.
  rig_->Down(centre);
  rig_->Frame();
  rig_->Up(centre);
  rig_->Frame();
  EXPECT_EQ(motor_->CurrentWeapon, 2);
  EXPECT_EQ(rig_->Count("weaponChange"), 1);
  // The UI system is a local, so it is taken out of the world before it goes out of scope.
  world().RemoveSystem(ui);
}

// The function needs no world, so this is a plain TEST. The two SelectFire rows show that what the
// gun offers does not decide the icon; the current mode does.
TEST(WeaponButtonIcon, FullAutomaticIconOnlyForAutomaticFire) {
  using M = WeaponFireMode;
  using C = WeaponCurrentFireMode;
  EXPECT_FALSE(ShowsFullAutomaticIcon(M::SelectFire, C::SemiAutomatic));
  EXPECT_TRUE(ShowsFullAutomaticIcon(M::SelectFire, C::FullAutomatic));
  EXPECT_TRUE(ShowsFullAutomaticIcon(M::OnlyAuto, C::FullAutomatic));
  EXPECT_FALSE(ShowsFullAutomaticIcon(M::OnlySemi, C::SemiAutomatic));
  EXPECT_FALSE(ShowsFullAutomaticIcon(M::Charge, C::Charge));
}

TEST_F(WeaponButtonTest, WeaponAndFireModeKeysPressTheButtons) {
  world().CreateObject("Desktop").AddComponent<DesktopControls>();
  MakeButton(1);
  MakeButton(2);
  // The F key can change something only on a select-fire gun. The current mode is not set here, so
  // ending in FullAutomatic relies on the rifle starting out as SemiAutomatic.
  rifle_->fireMode = WeaponFireMode::SelectFire;
  Frames(1);
  rig_->Key("2", true);
  Frames(1);
  EXPECT_EQ(motor_->CurrentWeapon, 2);
  EXPECT_EQ(rig_->events->names.back(), "weaponChange");
  // Key 2 is let go so that F is the only key down when the fire mode is checked.
  rig_->Key("2", false);
  Frames(60);
  rig_->Key("F", true);
  Frames(1);
  EXPECT_EQ(rig_->events->names.back(), "fireModeChange");
  EXPECT_EQ(rifle_->currentFireMode, WeaponCurrentFireMode::FullAutomatic);
}

}  // namespace
}  // namespace lc::test
