// Keyboard and gamepad navigation of the event system: which button a move reaches, what is
// passed over, Enter and A pressing the selection, and when the gamepad's B means "back".
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/gamepad.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/navigation_scope.h"
#include "tests/engine/ui/ui_fixture.h"

namespace lc::test {
namespace {

class NavigationTest : public UiFixture {
 protected:
  NavigationTest() {
    SetScreen(540, 960);
    // The pad's state is made before the UI reads it, as in the game.
    world.RemoveSystem(ui);
    world.AddSystem(pad);
    world.AddSystem(ui);
    events = &world.CreateObject("EventSystem").AddComponent<EventSystem>();
    canvas = &MakeCanvas();
    // Two rows of two, and one wide button below.
    for (const auto& [name, x, y] :
         std::vector<std::tuple<const char*, float, float>>{{"TopLeft", -120, 200},
                                                            {"TopRight", 120, 200},
                                                            {"MidLeft", -120, 0},
                                                            {"MidRight", 120, 0},
                                                            {"Bottom", 0, -200}}) {
      Button& b =
          MakeButton(*canvas, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {180, 80}, {x, y}});
      b.AddClickListener([this, n = std::string(name)] { clicks.push_back(n); });
    }
    Frame();
  }
  ~NavigationTest() override { world.DestroyAll(); }

  void Key(const char* name) {
    input.InjectKey(Input::Scancode(name), true);
    Frame();
    input.InjectKey(Input::Scancode(name), false);
    Frame();
  }
  void PadButton(const char* name) {
    pad.InjectButton(Gamepad::InputFromName(name), true);
    Frame();
    pad.InjectButton(Gamepad::InputFromName(name), false);
    Frame();
  }
  std::string Selected() const {
    GameObject* s = events->currentSelectedGameObject();
    return s ? s->name() : "";
  }
  GameObject& Object(const char* name) { return *world.Find(name); }

  Gamepad pad{input};
  EventSystem* events = nullptr;
  GameObject* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(NavigationTest, ArrowsReachTheNearestButtonThatWayAndEnterPressesIt) {
  struct Step {
    const char* key;
    const char* selected;
  };
  // The first move selects the top button; a move with nothing that way keeps the selection.
  for (const Step& s : {Step{"Down", "TopLeft"}, Step{"Right", "TopRight"},
                        Step{"Right", "TopRight"}, Step{"Down", "MidRight"}, Step{"Down", "Bottom"},
                        Step{"Up", "MidLeft"}, Step{"Left", "MidLeft"}}) {
    Key(s.key);
    EXPECT_EQ(Selected(), s.selected) << "after " << s.key;
  }
  Key("Return");
  EXPECT_EQ(clicks, std::vector<std::string>{"MidLeft"});
}

TEST_F(NavigationTest, TabGoesInReadingOrderAndWrapsShiftTabGoesBack) {
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    Key("Tab");
    seen.push_back(Selected());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TopLeft", "TopRight", "MidLeft", "MidRight", "Bottom",
                                            "TopLeft"}));
  input.InjectKey(Input::Scancode("Left Shift"), true);
  Key("Tab");
  EXPECT_EQ(Selected(), "Bottom");
}

TEST_F(NavigationTest, ButtonsAPressCannotReachArePassedOver) {
  Object("TopRight").GetComponent<Button>()->navigable = false;  // a HUD control
  Object("MidLeft").GetComponent<Button>()->interactable = false;
  // A panel over the right-hand middle button catches presses meant for it.
  RectTransform& cover = MakeElement(
      *canvas, "Cover", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {120, 0}});
  cover.gameObject().AddComponent<Image>();
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    Key("Tab");
    seen.push_back(Selected());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TopLeft", "Bottom", "TopLeft"}));
}

TEST_F(NavigationTest, ASelectionWhoseButtonGoesAwayIsDroppedAndEnterThenDoesNothing) {
  Key("Tab");
  ASSERT_EQ(Selected(), "TopLeft");
  Object("TopLeft").SetActive(false);
  Frame();
  EXPECT_EQ(Selected(), "");
  Key("Return");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(NavigationTest, GamepadPadAndStickMoveAPressesAndBIsBackOnlyWhileButtonsAreShown) {
  PadButton("dpdown");
  EXPECT_EQ(Selected(), "TopLeft");
  pad.InjectStick(0, 1);  // pushed right and held: one move
  Frame();
  Frame();
  EXPECT_EQ(Selected(), "TopRight");
  pad.InjectStick(0, 0);
  Frame();
  PadButton("a");
  EXPECT_EQ(clicks, std::vector<std::string>{"TopRight"});

  auto backOnPress = [&](const char* button) {
    pad.InjectButton(Gamepad::InputFromName(button), true);
    Frame();
    const bool back = input.backPressed();
    pad.InjectButton(Gamepad::InputFromName(button), false);
    Frame();
    return back;
  };
  EXPECT_TRUE(backOnPress("b"));
  EXPECT_TRUE(backOnPress("start"));
  // A running match: only HUD controls, which the pad does not reach; B is the game's.
  for (const char* name : {"TopLeft", "TopRight", "MidLeft", "MidRight", "Bottom"})
    Object(name).GetComponent<Button>()->navigable = false;
  EXPECT_FALSE(backOnPress("b"));
  EXPECT_TRUE(backOnPress("start"));
}

TEST_F(NavigationTest, TheButtonTintsItsGraphicForHoverSelectionAndPress) {
  Image* image = Object("Bottom").GetComponent<Image>();
  EXPECT_EQ(image->tint, Vec4(1));
  const Vec2 centre = Object("Bottom").GetComponent<RectTransform>()->screenRect().center();
  input.InjectMouseMove(centre);
  Frame();
  const Vec4 hovered = image->tint;
  EXPECT_GT(hovered.r, 1);
  input.InjectMouseButton(0, true, centre);
  Frame();
  EXPECT_LT(image->tint.r, 1);  // pressed
  input.InjectMouseButton(0, false, centre);
  Frame();
  EXPECT_GT(image->tint.r, hovered.r);  // the press selected it
  EXPECT_EQ(clicks, std::vector<std::string>{"Bottom"});
}

TEST_F(NavigationTest, BackPressesTheBackButtonOfTheLeadingPanelOnly) {
  auto& menu = canvas->AddComponent<NavigationScope>();
  menu.backButton = Object("TopLeft").GetComponent<Button>();
  GameObject& page = world.CreateObject("Page");
  auto& over = page.AddComponent<NavigationScope>();
  over.backButton = Object("Bottom").GetComponent<Button>();
  over.priority = 1;
  Key("Escape");
  EXPECT_EQ(clicks, std::vector<std::string>{"Bottom"});
  page.SetActive(false);  // the page closed: the panel under it has back again
  PadButton("b");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Bottom", "TopLeft"}));
  canvas->GetComponent<NavigationScope>()->backButton.Reset();
  Key("Escape");  // a panel without a back button leaves back alone
  EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
}  // namespace lc::test
