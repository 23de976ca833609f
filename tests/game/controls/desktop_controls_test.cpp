// The key bindings file, the gamepad's stick and pointer, and the keys that work the traversal
// and dodge buttons.
#include <fstream>

#include "engine/input/gamepad.h"
#include "game/controls/action_button_touch.h"
#include "game/controls/desktop_controls.h"
#include "tests/game/controls/controls_fixture.h"

namespace lc::test {
namespace {

// Each test gets its own rig in a fresh world. Tests inject touches, keys or gamepad input through
// the rig, step frames, and then read the state of the components or the list of touches.
class DesktopControlsTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    // The rig's constructor adds a system and objects to the world, so the base set-up has to run
    // first.
    rig_ = std::make_unique<ControlsRig>(world());
  }
  void TearDown() override {
    // The rig's destructor calls RemoveSystem on the world, so it has to run before the base class
    // tears down.
    rig_.reset();
    GameWorldTest::TearDown();
  }
  // Every call overwrites the same file. The temporary stream closes at the end of its statement,
  // so the text is on disk before the path is returned.
  std::filesystem::path Write(const std::string& text) {
    const auto file = dir() / "keybindings.json";
    std::ofstream(file) << text;
    return file;
  }
  // A HUD button at `centre` whose collider is 80 pixels square.
  GameObject& MakeButtonArea(const char* name, Vec2 centre) {
    GameObject& go = world().CreateObject(name);
    go.transform().SetPosition({centre.x, centre.y, 0});
    go.AddComponent<BoxCollider2D>().size = Vec2(80, 80);
    return go;
  }
  std::unique_ptr<ControlsRig> rig_;
};

// Comparing action by action means that a change to the shipped file or to the built-in defaults
// alone fails here; the two have to change together.
TEST_F(DesktopControlsTest, TheShippedBindingsFileIsTheDefaults) {
  std::vector<std::string> problems;
  const KeyBindings shipped = KeyBindings::Load(
      std::filesystem::path(LC_SOURCE_DIR) / "content/config/keybindings.json", problems);
  // The streamed message is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  const KeyBindings defaults = KeyBindings::Defaults();
  for (std::size_t i = 0; i < kControlActionCount; ++i) {
    const auto a = static_cast<ControlAction>(i);
    EXPECT_EQ(shipped[a].keys, defaults[a].keys) << KeyBindings::ActionName(a);
    EXPECT_EQ(shipped[a].buttons, defaults[a].buttons) << KeyBindings::ActionName(a);
  }
}

// One file mixes good and bad entries: a bad entry costs only its own action, and the others still
// load. A key may be a bare string, as for dodge, or an array, as for traversal.
TEST_F(DesktopControlsTest, AnEditedFileRebindsAndBadEntriesKeepTheirDefaults) {
  std::vector<std::string> problems;
  const auto file = Write(R"({
    "keyboard": {"dodge": "E", "reload": ["Nope"], "jump": ["J"], "weapon1": 3,
                 "pointer": ["P"]},
    "gamepad": {"traversal": ["leftstick"], "reload": ["z"]},
    "mouse": {}
  })");
  const KeyBindings b = KeyBindings::Load(file, problems);
  const KeyBindings d = KeyBindings::Defaults();
  EXPECT_EQ(b[ControlAction::Dodge].keys, std::vector<int>{Input::Scancode("E")});
  EXPECT_EQ(b[ControlAction::Traversal].buttons,
            std::vector<int>{Gamepad::InputFromName("leftstick")});
  EXPECT_EQ(b[ControlAction::Reload].keys, d[ControlAction::Reload].keys);
  EXPECT_EQ(b[ControlAction::Reload].buttons, d[ControlAction::Reload].buttons);
  EXPECT_EQ(b[ControlAction::Weapon1].keys, d[ControlAction::Weapon1].keys);
  // MoveUp does not appear in the file at all, so this covers an action left out rather than one
  // rejected.
  EXPECT_EQ(b[ControlAction::MoveUp].keys, d[ControlAction::MoveUp].keys);

  const std::string name = file.string();
  const char* expected[] = {"keyboard.reload: unknown key \"Nope\"",
                            "keyboard.jump: no such action",
                            "keyboard.weapon1: expected a name",
                            "keyboard.pointer:",
                            "gamepad.reload: unknown gamepad button \"z\"",
                            "\"mouse\" is no section"};
  // The search below only looks for expected messages, so this count is what catches an extra one.
  ASSERT_EQ(problems.size(), std::size(expected));
  for (const char* e : expected) {
    const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // each problem has to begin with the file's path.
      return p.rfind(name, 0) == 0 && p.find(e) != std::string::npos;
    });
    EXPECT_TRUE(found) << "no problem names " << e;
  }
}

TEST_F(DesktopControlsTest, UnreadableOrMalformedFilesGiveTheDefaults) {
  const std::pair<std::string, const char*> cases[] = {
      {"{\"keyboard\": {\"dodge\": [\"E\"]", ":1:29: syntax error"},
      {"[1, 2]", "expected an object"},
      {"", "syntax error"},
      {"{\"keyboard\": {\"dodge\": 1e999}}", ":1:24: the number 1e999 is beyond the range"},
      {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than"},
  };
  for (const auto& [text, message] : cases) {
    std::vector<std::string> problems;
    const KeyBindings b = KeyBindings::Load(Write(text), problems);
    ASSERT_EQ(problems.size(), 1u) << text;
    EXPECT_NE(problems[0].find(message), std::string::npos) << problems[0];
    EXPECT_EQ(b[ControlAction::Dodge].keys, KeyBindings::Defaults()[ControlAction::Dodge].keys);
  }
  std::vector<std::string> problems;
  KeyBindings::Load(dir() / "missing.json", problems);
  KeyBindings::Load(dir(), problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("missing.json: does not exist"), std::string::npos);
  EXPECT_NE(problems[1].find(": is a folder"), std::string::npos);
}

TEST_F(DesktopControlsTest, TraversalIsHeldWhileAFingerOrTheKeyRestsOnTheButton) {
  world().CreateObject("Desktop").AddComponent<DesktopControls>();
  auto& button = MakeButtonArea("Vault", {400, 100}).AddComponent<ActionButtonTouch>();
  rig_->Frame();
  EXPECT_FALSE(button.isHeld());
  // The collider covers 360..440 by 60..140, so (430, 120) is inside it and (300, 120) below is
  // outside.
  rig_->Down({430, 120});
  for (int i = 0; i < 5; ++i) {
    rig_->Frame();
    EXPECT_TRUE(button.isHeld()) << "frame " << i;
  }
  rig_->Move({300, 120});  // slid off
  rig_->Frame();
  EXPECT_FALSE(button.isHeld());
  // The finger is still down but off the button, so only the key can make it held again.
  rig_->Key("Space", true);
  rig_->Frame();
  rig_->Frame();
  EXPECT_TRUE(button.isHeld());
}

TEST_F(DesktopControlsTest, DodgeKeyIsAFingerOnTheDodgeButtonWhileHeld) {
  world().CreateObject("Desktop").AddComponent<DesktopControls>();
  // This object has a collider but no button component; the finger is expected at its centre.
  MakeButtonArea("Dodge Icon", {400, 300});
  rig_->Frame();
  rig_->Key("Left Shift", true);
  rig_->Frames(2);  // the key is seen, then its finger
  Input& input = rig_->input();
  // This has to be an ASSERT, because the lines after it read touch 0.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, DesktopControls::kDodgeFingerId);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(400, 300));
  rig_->Key("Left Shift", false);
  rig_->Frames(2);
  // Letting go of the key does not drop the touch at once: it is still listed as Ended here and is
  // gone one frame later.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  rig_->Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(DesktopControlsTest, GamepadStickWalksThePadAndItsPointerIsAFinger) {
  Gamepad pad(rig_->input());
  world().AddSystem(pad);
  world().CreateObject("Desktop").AddComponent<DesktopControls>();
  MobileController& controller = world().CreateObject("Player").AddComponent<MobileController>();
  rig_->MakePad(&controller);

  pad.InjectStick(1, -1.0f);  // left stick fully down
  // The delay is 0.25 s, or 16 frames of 1/64 s, so 18 frames are enough for the stick to outlast
  // it.
  rig_->Frames(18);
  ASSERT_TRUE(controller.HasMovement);
  EXPECT_EQ(controller.Movement, Vec2(0, -1));
  pad.InjectStick(1, 0);

  // The right stick moves the pointer in real time; the right trigger puts it down as a finger.
  const Vec2 start = pad.pointer();
  pad.InjectStick(2, 1.0f);
  rig_->Frames(8);
  // The stick is centred before the trigger is pulled so that the pointer rests, and the touch can
  // be compared with its exact position.
  pad.InjectStick(2, 0);
  EXPECT_GT(pad.pointer().x, start.x);
  pad.InjectButton(Gamepad::kRightTrigger, true);
  rig_->Frames(2);
  Input& input = rig_->input();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, Gamepad::kPointerFingerId);
  EXPECT_EQ(input.GetTouch(0).position, pad.pointer());
  pad.InjectButton(Gamepad::kRightTrigger, false);
  rig_->Frames(2);
  // Both outcomes are accepted: the touch is already gone or is in its last phase. The count is
  // tested first, so GetTouch(0) is not called on an empty list.
  EXPECT_EQ(input.touchCount() == 0 || input.GetTouch(0).phase == TouchPhase::Ended, true);
  // The gamepad is a local while the world lives on until TearDown, so it has to leave the world
  // before it is destroyed.
  world().RemoveSystem(pad);
}

}  // namespace
}  // namespace lc::test
