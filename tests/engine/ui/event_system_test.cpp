#include <string>

#include <gtest/gtest.h>

#include "engine/core/component_type.h"
#include "engine/core/type_builder.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/case_printer.h"

namespace lc::test {
namespace {

class ClickProbe : public Behaviour {
 public:
  // Bindings find methods by the names given here; a name left out, such as "Run", is refused when
  // the binding is read.
  static void Reflect(TypeBuilder<ClickProbe>& t) {
    t.Method("Hit", &ClickProbe::Hit);
    t.Method("Add", &ClickProbe::Add);
  }
  void Hit() { ++hits; }
  void Add(int v) { total += v; }
  int hits = 0;
  int total = 0;
};

// Resolves object paths at once, as the scene loader does once every object exists.
class PathContext final : public FieldReadContext {
 public:
  explicit PathContext(World& w) : world_(w) {}
  void ResolveObject(std::string_view path,
                     std::function<bool(GameObject&, std::string&)> assign) override {
    // A path that matches nothing leaves the target unassigned and reports no error.
    std::string e;
    if (GameObject* go = world_.FindByPath(path)) assign(*go, e);
  }
  // The bindings in these tests name no assets, so there is nothing to load.
  std::shared_ptr<const Asset> LoadAsset(std::string_view, std::string_view,
                                         std::string&) override {
    return nullptr;
  }

 private:
  World& world_;
};

class EventFixture : public UiFixture {
 protected:
  EventFixture() {
    // The registry is a shared instance, while this constructor runs anew for each test, so the
    // same registration is repeated.
    ComponentRegistry::Instance().Register<ClickProbe, Behaviour>("ClickProbe");
    SetScreen(540, 960);
    world.CreateObject("EventSystem").AddComponent<EventSystem>();
    // The world owns the probe; this pointer is for reading its counters. The bindings reach the
    // same object as "/Target".
    probe = &world.CreateObject("Target").AddComponent<ClickProbe>();
  }

  // Binds the button's onClick to a method of /Target through the data path.
  std::string Bind(Button& button, const Json& binding) {
    PathContext ctx(world);
    ButtonBinding b;
    std::string error;
    // Returns the reader's error text before anything is added to the button. An empty string
    // means success, and repeated calls add further bindings.
    if (!FieldCodec<ButtonBinding>::Read(binding, b, ctx, error)) return error;
    button.onClick.push_back(b);
    return {};
  }

  // The frame between the two phases lets the press be handled before the release arrives.
  void Tap(Vec2 at, int finger = 0) {
    input.Inject(finger, TouchPhase::Began, at);
    Frame();
    input.Inject(finger, TouchPhase::Ended, at);
    Frame();
  }

  ClickProbe* probe = nullptr;
};

// 200 by 100 units centred on the screen. At 540 by 960 a unit is a pixel, so it covers x 170 to
// 370 and y 430 to 530, with (270, 480) at its centre.
const ElementSpec kMiddle{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}};

TEST_F(EventFixture, TapAndMouseClickCallTheBoundMethodWithItsArgument) {
  GameObject& canvas = MakeCanvas();
  Button& button = MakeButton(canvas, "Play", kMiddle);
  ASSERT_EQ(Bind(button, {{"target", "/Target"}, {"component", "ClickProbe"}, {"method", "Hit"}}),
            "");
  ASSERT_EQ(
      Bind(
          button,
          {{"target", "/Target"}, {"component", "ClickProbe"}, {"method", "Add"}, {"argument", 5}}),
      "");
  Frame();
  Tap({270, 480});
  // One tap runs both bindings: Hit once, and Add with the 5 from the data.
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(probe->total, 5);
  // The selection outlasts the release of the finger.
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &button.gameObject());

  // (300, 500) is off centre but still within the button.
  input.InjectMouseButton(0, true, {300, 500});
  Frame();
  EXPECT_TRUE(button.isPressed());
  input.InjectMouseButton(0, false, {300, 500});
  Frame();
  EXPECT_EQ(probe->hits, 2);
}

TEST_F(EventFixture, ReleaseAwayFromTheButtonIsNoClick) {
  GameObject& canvas = MakeCanvas();
  Button& button = MakeButton(canvas, "Play", kMiddle);
  int clicks = 0;
  button.AddClickListener([&] { ++clicks; });
  Frame();
  input.Inject(0, TouchPhase::Began, {270, 480});
  Frame();
  // (20, 20) lies outside the button, so the press began on it but does not end on it.
  input.Inject(0, TouchPhase::Moved, {20, 20});
  Frame();
  input.Inject(0, TouchPhase::Ended, {20, 20});
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.isPressed());
}

struct BindingError {
  const char* name;
  Json binding;
  const char* message;
};

TEST_F(EventFixture, BadBindingsAreLoadErrorsNamingTheField) {
  const BindingError cases[] = {
      {"unknown type",
       {{"target", "/Target"}, {"component", "Nope"}, {"method", "Hit"}},
       "component: \"Nope\" is not a registered component type"},
      {"unknown method",
       {{"target", "/Target"}, {"component", "ClickProbe"}, {"method", "Run"}},
       "method: ClickProbe has no method \"Run\" that scene data may call"},
      {"missing method",
       {{"target", "/Target"}, {"component", "ClickProbe"}},
       "missing \"method\""},
      {"unknown key",
       {{"target", "/Target"}, {"component", "ClickProbe"}, {"method", "Hit"}, {"arg", 1}},
       "unknown field \"arg\""},
  };
  GameObject& canvas = MakeCanvas();
  Button& button = MakeButton(canvas, "Play", kMiddle);
  // Reading stops at the error, so the button gains no binding and can serve all four cases.
  for (const BindingError& c : cases) EXPECT_EQ(Bind(button, c.binding), c.message) << c.name;
}

TEST_F(EventFixture, TopmostButtonWinsAcrossCanvasesAndSiblings) {
  GameObject& back = MakeCanvas("Back", 0, 0);
  // The last argument orders the canvases, so 5 lies over the 0 of "Back".
  GameObject& front = MakeCanvas("Front", 0, 5);
  int backClicks = 0, frontFirst = 0, frontLast = 0;
  // Created before the front canvas's buttons but drawn under them.
  MakeButton(back, "Under", kMiddle).AddClickListener([&] { ++backClicks; });
  MakeButton(front, "First", kMiddle).AddClickListener([&] { ++frontFirst; });
  // Same rectangle and same parent as "First"; the later sibling lies on top and takes the tap.
  MakeButton(front, "Last", kMiddle).AddClickListener([&] { ++frontLast; });
  Frame();
  Tap({270, 480});
  EXPECT_EQ(backClicks, 0);
  EXPECT_EQ(frontFirst, 0);
  EXPECT_EQ(frontLast, 1);
  EXPECT_FALSE(EventSystem::current()->IsPointerOverUI());  // the mouse rests at (0, 0)
  // The tap was a touch and left the mouse where it was, so the mouse has to be moved over the
  // buttons separately.
  input.InjectMouseMove({270, 480});
  Frame();
  EXPECT_TRUE(EventSystem::current()->IsPointerOverUI());
}

struct GateCase {
  const char* name;
  bool buttonInteractable;
  bool groupInteractable;
  bool groupBlocksRaycasts;
  // The last two fields are the clicks expected from one tap, on the top button and on the one
  // beneath it.
  int topClicks;
  int underClicks;
};

// Joins the event fixture with a parameter, which TEST_P needs.
class GateTable : public EventFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTable, InteractableAndCanvasGroupGateTheTopButton) {
  const GateCase& c = GetParam();
  GameObject& canvas = MakeCanvas();
  int top = 0, under = 0;
  MakeButton(canvas, "Under", kMiddle).AddClickListener([&] { ++under; });
  // Made after "Under", so the panel and the button inside it lie above that one. The group on the
  // panel governs "Top" but not "Under".
  RectTransform& panel = MakeElement(canvas, "Panel", kMiddle);
  auto& group = panel.gameObject().AddComponent<CanvasGroup>();
  group.interactable = c.groupInteractable;
  group.blocksRaycasts = c.groupBlocksRaycasts;
  Button& button = MakeButton(panel.gameObject(), "Top", kMiddle);
  button.interactable = c.buttonInteractable;
  button.AddClickListener([&] { ++top; });
  Frame();
  Tap({270, 480});
  EXPECT_EQ(top, c.topClicks);
  EXPECT_EQ(under, c.underClicks);
}

// Turning off interactable, on the button or the group, gives 0 and 0: the press is caught and
// lost. Turning off blocksRaycasts gives 0 and 1, as the press passes through to the button
// beneath.
INSTANTIATE_TEST_SUITE_P(
    Gates, GateTable,
    ::testing::Values(GateCase{"Interactable", true, true, true, 1, 0},
                      // A dead button still catches the press: nothing under it fires.
                      GateCase{"ButtonNotInteractable", false, true, true, 0, 0},
                      GateCase{"GroupNotInteractable", true, false, true, 0, 0},
                      GateCase{"GroupLetsRaycastsThrough", true, true, false, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::test
