/*
 * Checks how queued input events become the touches, mouse buttons and keys that a frame sees.
 * Events enter through Push, the Inject calls or HandleEvent and show up once BeginFrame has run,
 * so the tests alternate between the two and then read the state. A press and release that fall
 * between two frames are spread over two frames so that neither is lost. The last test feeds raw
 * SDL events and changes the shared screen size while it works, because positions are converted
 * with it.
 */
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/input/input.h"

namespace lc {
namespace {

// The defaults stand for a first tap that has not moved, so script rows spell out only what
// differs.
struct Expect {
  int fingerId;
  TouchPhase phase;
  int tapCount = 1;
  Vec2 delta{0};
};

// The events are pushed before the frame begins; the touches are what that frame must then report,
// in this order.
struct FrameScript {
  std::vector<InputEvent> events;
  std::vector<Expect> touches;
};

using K = InputEvent::Kind;

void ExpectTouches(const Input& in, const std::vector<Expect>& want, int frame) {
  // A fatal failure leaves only this helper, before a missing touch could be indexed; the calling
  // test goes on with its next frame.
  ASSERT_EQ(in.touchCount(), static_cast<int>(want.size())) << "frame " << frame;
  for (int i = 0; i < in.touchCount(); ++i) {
    const Touch& t = in.GetTouch(i);
    const Expect& e = want[static_cast<std::size_t>(i)];
    EXPECT_EQ(t.fingerId, e.fingerId) << "frame " << frame << " touch " << i;
    // Comparing names instead of enum values makes a failure print readable phases.
    EXPECT_EQ(kTouchPhaseNames[int(t.phase)], kTouchPhaseNames[int(e.phase)])
        << "frame " << frame << " touch " << i;
    EXPECT_EQ(t.tapCount, e.tapCount) << "frame " << frame << " touch " << i;
    EXPECT_EQ(t.deltaPosition, e.delta) << "frame " << frame << " touch " << i;
  }
}

TEST(Input, TouchPhasesOverFramesIncludingStationaryAndQuickTaps) {
  using P = TouchPhase;
  // Two moves in one frame merge into one: from (10,10) by way of (12,10) to (15,12) gives a
  // single Moved with delta (5,2), measured from the previous frame. An ended or cancelled touch
  // is still reported for one frame and then leaves the list, so later touches move up. The double
  // tap arrives under a new finger id, 3 after 2, so the count follows place and time, not the id.
  const std::vector<FrameScript> script = {
      {{{K::TouchDown, 0, {10, 10}}}, {{0, P::Began}}},
      {{}, {{0, P::Stationary}}},
      {{{K::TouchMove, 0, {12, 10}}, {K::TouchMove, 0, {15, 12}}}, {{0, P::Moved, 1, {5, 2}}}},
      // A second finger joins behind the first; the first stands still.
      {{{K::TouchDown, 1, {100, 100}}}, {{0, P::Stationary}, {1, P::Began}}},
      {{{K::TouchUp, 0, {15, 12}}}, {{0, P::Ended}, {1, P::Stationary}}},
      {{}, {{1, P::Stationary}}},
      // Down and up before a frame: Began now, Ended next frame.
      {{{K::TouchDown, 2, {200, 200}}, {K::TouchUp, 2, {200, 200}}},
       {{1, P::Stationary}, {2, P::Began}}},
      {{}, {{1, P::Stationary}, {2, P::Ended}}},
      // Quickly again near the same spot: a double tap.
      {{{K::TouchDown, 3, {204, 198}}}, {{1, P::Stationary}, {3, P::Began, 2}}},
      {{{K::TouchCancel, 1, {100, 100}}, {K::TouchUp, 3, {204, 198}}},
       {{1, P::Canceled}, {3, P::Ended, 2}}},
      {{}, {}},
  };
  Input input;
  double now = 0;
  for (std::size_t f = 0; f < script.size(); ++f) {
    for (const InputEvent& e : script[f].events) input.Push(e);
    // With 1/60 s per frame, the second tap begins two frames, about 33 ms, after the first one
    // did.
    input.BeginFrame(now += 1.0 / 60.0);
    ExpectTouches(input, script[f].touches, static_cast<int>(f));
  }
  // Support is reported once a touch has arrived; the SDL test below sees it false before that.
  EXPECT_TRUE(input.touchSupported());
}

TEST(Input, ButtonsAndKeysPressedBetweenFramesAreSeenDownThenUp) {
  Input input;
  input.InjectMouseButton(0, true, {5, 6});
  input.InjectMouseButton(0, false, {5, 6});
  input.InjectKey(SDL_SCANCODE_ESCAPE, true);
  input.InjectKey(SDL_SCANCODE_ESCAPE, false);
  // Both releases are already queued, yet this frame reports only the presses; the next one
  // reports the releases.
  input.BeginFrame(0);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.GetKeyDown("Escape"));
  EXPECT_TRUE(input.backPressed());
  input.BeginFrame(0.1);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetKeyUp(SDL_SCANCODE_ESCAPE));
  EXPECT_FALSE(input.backPressed());
  // The position outlives the release of the button.
  EXPECT_EQ(input.mousePosition(), Vec2(5, 6));

  // A key held when the window loses the focus is released, not stuck.
  input.InjectKey(Input::Scancode("W"), true);
  input.BeginFrame(0.2);
  // No release of W is ever sent, so the key-up seen in the next frame has to come from the loss
  // of focus itself.
  input.Push({K::FocusLost, 0, Vec2(0)});
  input.BeginFrame(0.3);
  EXPECT_TRUE(input.GetKeyUp("W"));
  EXPECT_FALSE(input.GetKey("W"));
}

// Builds a left press; "which" names the source device and is what separates a real mouse from one
// SDL derives from touches.
SDL_Event MouseButton(std::uint32_t which, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Finger(SDL_TouchID touch, float x, float y) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = touch;
  // The fixed id lets the test see that SDL's finger id is passed through unchanged.
  e.tfinger.fingerId = 7;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(Input, SdlEventsAreConvertedAndSynthesisedOnesDropped) {
  Screen& screen = Screen::Current();
  const Screen saved = screen;
  screen.width = 540;
  screen.height = 960;
  {
    Input input;
    // What SDL makes up from a touch, and from the mouse: both dropped.
    input.HandleEvent(MouseButton(SDL_TOUCH_MOUSEID, 10, 10));
    input.HandleEvent(Finger(SDL_MOUSE_TOUCHID, 0.5f, 0.5f));
    input.BeginFrame(0);
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.touchSupported());

    // A real finger: normalised, top-left origin → pixels, bottom-left origin.
    input.HandleEvent(Finger(3, 0.25f, 0.25f));
    // A real mouse (no window: window points are pixels), the pixel's centre.
    input.HandleEvent(MouseButton(0, 100, 0));
    input.BeginFrame(0.1);
    ASSERT_EQ(input.touchCount(), 1);
    // 0.25 × 540 = 135 across; the vertical axis is flipped, so (1 − 0.25) × 960 = 720.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(135, 720));
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_TRUE(input.touchSupported());
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // The centre of pixel (100, 0) is half a pixel in from its corner: 100 + 0.5 across and 960 −
    // 0.5 = 959.5 up from the bottom.
    EXPECT_EQ(input.mousePosition(), Vec2(100.5f, 959.5f));
  }
  screen = saved;
}

}  // namespace
}  // namespace lc
