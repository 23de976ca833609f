/*
 * Turns raw input from SDL, injections or a replay into one steady state per frame. The sources
 * only append to queue_; BeginFrame drains it, ages last frame's touches, clears the one-frame
 * flags and runs the events through Waits and Apply. An event that would hide a change already
 * made this frame goes back to queue_, and later events of the same finger, button or key follow
 * it. Touch, button and key queries therefore change their answers only in BeginFrame, which must
 * run before they are read.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include <SDL2/SDL.h>

#include "engine/core/screen.h"

namespace lc {

namespace {

Input* g_current = nullptr;

// A second tap counts towards tapCount when it comes this soon, this near the last one.
constexpr double kMultiTapSeconds = 0.5;
float TapSlopPixels() {
  return Screen::Current().dpi * 0.25f;
}

using Kind = InputEvent::Kind;

}  // namespace

Input::Input() {
  assert(!g_current && "only one Input may exist at a time");
  g_current = this;
  queue_.reserve(256);
  working_.reserve(256);
  waitingFingers_.reserve(kMaxTouches * 2);
  applied_.reserve(256);
}

Input::~Input() {
  g_current = nullptr;
}

Input& Input::Current() {
  assert(g_current && "no Input exists: the app creates one at start-up");
  return *g_current;
}

Input* Input::CurrentOrNull() {
  return g_current;
}

// ---------------------------------------------------------------- queries

bool Input::GetMouseButton(int b) const {
  return b >= 0 && b < 8 && mouseHeld_[static_cast<std::size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) const {
  return b >= 0 && b < 8 && mouseDown_[static_cast<std::size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) const {
  return b >= 0 && b < 8 && mouseUp_[static_cast<std::size_t>(b)];
}

bool Input::GetKey(int s) const {
  // Scancode 0 is SDL's unknown key and is refused here, which lets the name overloads pass
  // Scancode's failure value straight through and get false.
  return s > 0 && s < kKeyCount && keyHeld_[static_cast<std::size_t>(s)];
}
bool Input::GetKeyDown(int s) const {
  return s > 0 && s < kKeyCount && keyDown_[static_cast<std::size_t>(s)];
}
bool Input::GetKeyUp(int s) const {
  return s > 0 && s < kKeyCount && keyUp_[static_cast<std::size_t>(s)];
}
bool Input::GetKey(std::string_view name) const {
  return GetKey(Scancode(name));
}
bool Input::GetKeyDown(std::string_view name) const {
  return GetKeyDown(Scancode(name));
}
bool Input::GetKeyUp(std::string_view name) const {
  return GetKeyUp(Scancode(name));
}

int Input::Scancode(std::string_view name) {
  char buffer[64];
  // SDL wants a terminated string and a string_view need not be one, so the name is copied. With
  // 64 bytes, 63 characters fit beside the terminator; an empty or longer name gives 0.
  if (name.empty() || name.size() >= sizeof buffer) return 0;
  std::memcpy(buffer, name.data(), name.size());
  buffer[name.size()] = '\0';
  return static_cast<int>(SDL_GetScancodeFromName(buffer));
}

// ---------------------------------------------------------------- sources

void Input::Push(const InputEvent& e) {
  queue_.push_back(e);
}

void Input::Inject(int fingerId, TouchPhase phase, Vec2 pixel) {
  switch (phase) {
    case TouchPhase::Began:
      return Push({Kind::TouchDown, fingerId, pixel});
    case TouchPhase::Moved:
      return Push({Kind::TouchMove, fingerId, pixel});
    case TouchPhase::Ended:
      return Push({Kind::TouchUp, fingerId, pixel});
    case TouchPhase::Canceled:
      return Push({Kind::TouchCancel, fingerId, pixel});
    case TouchPhase::Stationary:
      return;
  }
}

void Input::InjectMouseButton(int button, bool down, Vec2 pixel) {
  Push({down ? Kind::MouseDown : Kind::MouseUp, button, pixel});
}

void Input::InjectMouseMove(Vec2 pixel) {
  Push({Kind::MouseMove, 0, pixel});
}

void Input::InjectKey(int scancode, bool down) {
  Push({down ? Kind::KeyDown : Kind::KeyUp, scancode, Vec2(0)});
}

namespace {

// Window coordinates (top-left origin, window points) to screen pixels (bottom-left origin,
// drawable pixels); a mouse position names a pixel, so its centre is taken.
Vec2 WindowToPixels(std::uint32_t windowId, int x, int y) {
  const Screen& screen = Screen::Current();
  float sx = 1, sy = 1;
  // The scale stays 1 when the window is gone or reports no size, which also avoids a division by
  // zero.
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) {
      sx = float(screen.width) / float(w);
      sy = float(screen.height) / float(h);
    }
  }
  // In a 400x300 window drawn at 800x600, point (10, 20) becomes (10.5 * 2, 600 - 20.5 * 2), that
  // is (21, 559).
  return {(float(x) + 0.5f) * sx, float(screen.height) - (float(y) + 0.5f) * sy};
}

int MouseButtonOf(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return sdlButton - 1;  // X1, X2 → 3, 4
  }
}

}  // namespace

void Input::HandleEvent(const SDL_Event& e) {
  const Screen& screen = Screen::Current();
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's touch made from the mouse
      // SDL gives finger positions as fractions of the window measured from the top, so y is
      // flipped: 0.25 on a 960 pixel high screen becomes 720.
      const Vec2 p(e.tfinger.x * float(screen.width), (1 - e.tfinger.y) * float(screen.height));
      const Kind k = e.type == SDL_FINGERDOWN ? Kind::TouchDown
                     : e.type == SDL_FINGERUP ? Kind::TouchUp
                                              : Kind::TouchMove;
      return Push({k, static_cast<int>(e.tfinger.fingerId), p});
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // SDL's mouse made from a touch
      return Push({e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
                   MouseButtonOf(e.button.button),
                   WindowToPixels(e.button.windowID, e.button.x, e.button.y)});
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      return Push({Kind::MouseMove, 0, WindowToPixels(e.motion.windowID, e.motion.x, e.motion.y)});
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;
      return Push({e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp,
                   static_cast<int>(e.key.keysym.scancode), Vec2(0)});
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Push({Kind::FocusLost, 0, Vec2(0)});
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------- frame

Touch* Input::FindTouch(int fingerId) {
  // Touches that ended this frame are still found, since they keep their slot until the next
  // BeginFrame; Apply needs them to notice a finger coming back. The pointer is good only until
  // BeginFrame compacts the array.
  for (int i = 0; i < touchCount_; ++i)
    if (touches_[static_cast<std::size_t>(i)].fingerId == fingerId)
      return &touches_[static_cast<std::size_t>(i)];
  return nullptr;
}

const std::vector<InputEvent>& Input::BeginFrame(double now,
                                                 const std::vector<InputEvent>* replacement) {
  // Last frame's ended touches leave; the others stand still until an event moves them.
  int kept = 0;
  // Survivors are packed to the front in place. kept never passes i, so no unread touch is
  // overwritten and the order of arrival holds.
  for (int i = 0; i < touchCount_; ++i) {
    Touch t = touches_[static_cast<std::size_t>(i)];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
    touches_[static_cast<std::size_t>(kept++)] = t;
  }
  touchCount_ = kept;
  mouseDown_.reset();
  mouseUp_.reset();
  keyDown_.reset();
  keyUp_.reset();
  backPressed_ = false;

  working_.clear();
  if (replacement) {
    working_.assign(replacement->begin(), replacement->end());
  } else {
    // Swapping hands over the events without copying and keeps both buffers' capacity. Applying
    // from working_ also lets the loop push deferred events to queue_ without disturbing its own
    // iteration.
    working_.swap(queue_);
  }
  // This matters for a replacement: live events gathered meanwhile, and any left waiting, are
  // dropped rather than played after it.
  queue_.clear();
  applied_.clear();
  // Once an event of a finger, button or key has to wait for the next frame, the later events
  // of that finger, button or key wait too, so each keeps its order.
  waitingFingers_.clear();
  waitingButtons_.reset();
  waitingKeys_.reset();
  for (const InputEvent& e : working_) {
    // Waits is asked first because Apply changes state: running it on an event whose predecessor
    // is held back would break their order. Deferred events enter queue_ in arrival order, ahead
    // of whatever is pushed before the next frame.
    if (!Waits(e) && Apply(e, now)) {
      applied_.push_back(e);
    } else {
      MarkWaiting(e);
      queue_.push_back(e);
    }
  }
  return applied_;
}

bool Input::Waits(const InputEvent& e) const {
  switch (e.kind) {
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
    case Kind::TouchCancel:
      return std::find(waitingFingers_.begin(), waitingFingers_.end(), e.id) !=
             waitingFingers_.end();
    case Kind::MouseDown:
    case Kind::MouseUp:
      return e.id >= 0 && e.id < 8 && waitingButtons_[static_cast<std::size_t>(e.id)];
    case Kind::KeyDown:
    case Kind::KeyUp:
      return e.id > 0 && e.id < kKeyCount && waitingKeys_[static_cast<std::size_t>(e.id)];
    case Kind::FocusLost:
      // If a key is released and pressed again in one frame, the press waits. Releasing everything
      // now would let that press land next frame with no release after it, leaving the key stuck.
      return waitingKeys_.any() || waitingButtons_.any();
    case Kind::MouseMove:
      return false;
  }
  return false;
}

void Input::MarkWaiting(const InputEvent& e) {
  switch (e.kind) {
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
    case Kind::TouchCancel:
      if (!Waits(e)) waitingFingers_.push_back(e.id);
      return;
    case Kind::MouseDown:
    case Kind::MouseUp:
      if (e.id >= 0 && e.id < 8) waitingButtons_[static_cast<std::size_t>(e.id)] = true;
      return;
    case Kind::KeyDown:
    case Kind::KeyUp:
      if (e.id > 0 && e.id < kKeyCount) waitingKeys_[static_cast<std::size_t>(e.id)] = true;
      return;
    case Kind::FocusLost:  // every key and button waits behind it
      waitingKeys_.set();
      waitingButtons_.set();
      return;
    case Kind::MouseMove:
      return;
  }
}

// Returns true also for events that have no effect, such as a move of an unknown finger: they are
// finished with, not deferred. False means the event clashes with a change this frame must still
// show, so each false return comes before touches, buttons, keys or the pointer position are
// altered.
bool Input::Apply(const InputEvent& e, double now) {
  const auto b = static_cast<std::size_t>(e.id);
  switch (e.kind) {
    case Kind::TouchDown: {
      touchSupported_ = true;
      if (Touch* t = FindTouch(e.id)) {
        // The same finger lifted and put down again within one frame: next frame.
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
        return true;  // already down
      }
      // Touches that ended this frame still fill their slots. The later moves and lift of an
      // untracked finger find no touch and do nothing.
      if (touchCount_ == kMaxTouches) return true;  // an eleventh finger is not tracked
      // The gap runs from the last lift to this press. After a single tap lifted at 1.0 s, a press
      // nearby at 1.4 s gets tapCount 2, while one at 1.6 s starts again at 1.
      const bool multiTap = now - lastTapTime_ <= kMultiTapSeconds &&
                            glm::distance(e.position, lastTapPosition_) <= TapSlopPixels();
      touches_[static_cast<std::size_t>(touchCount_++)] =
          Touch{e.id, e.position, Vec2(0), TouchPhase::Began, multiTap ? lastTapCount_ + 1 : 1};
      return true;
    }
    case Kind::TouchMove: {
      Touch* t = FindTouch(e.id);
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
      // A new touch keeps Began and a zero delta for its whole first frame; only its position
      // follows. After that, several moves in one frame add up, so x going from 10 to 14 to 20
      // gives a delta of 10.
      if (t->phase != TouchPhase::Began && e.position != t->position) {
        t->deltaPosition += e.position - t->position;
        t->phase = TouchPhase::Moved;
      }
      t->position = e.position;
      return true;
    }
    case Kind::TouchUp:
    case Kind::TouchCancel: {
      Touch* t = FindTouch(e.id);
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
      if (t->phase == TouchPhase::Began) return false;  // a touch is seen down for a frame
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      if (e.kind == Kind::TouchUp) {
        t->phase = TouchPhase::Ended;
        // Only a lift is remembered as a tap; a cancelled touch leaves the previous tap to count
        // from.
        lastTapTime_ = now;
        lastTapPosition_ = e.position;
        lastTapCount_ = t->tapCount;
      } else {
        t->phase = TouchPhase::Canceled;
      }
      return true;
    }
    case Kind::MouseDown:
      if (b >= mouseHeld_.size()) return true;
      // A release this frame must stay visible, so a new press waits, and the pointer is not moved
      // to it yet.
      if (mouseUp_[b]) return false;
      mousePosition_ = e.position;
      if (!mouseHeld_[b]) mouseHeld_[b] = mouseDown_[b] = true;
      return true;
    case Kind::MouseUp:
      if (b >= mouseHeld_.size()) return true;
      if (mouseDown_[b]) return false;
      mousePosition_ = e.position;
      if (mouseHeld_[b]) {
        mouseHeld_[b] = false;
        mouseUp_[b] = true;
      }
      return true;
    case Kind::MouseMove:
      mousePosition_ = e.position;
      return true;
    case Kind::KeyDown:
      if (e.id <= 0 || e.id >= kKeyCount) return true;
      if (keyUp_[b]) return false;
      if (!keyHeld_[b]) {
        keyHeld_[b] = keyDown_[b] = true;
        if (e.id == SDL_SCANCODE_ESCAPE || e.id == SDL_SCANCODE_AC_BACK) backPressed_ = true;
      }
      return true;
    case Kind::KeyUp:
      if (e.id <= 0 || e.id >= kKeyCount) return true;
      if (keyDown_[b]) return false;
      if (keyHeld_[b]) {
        keyHeld_[b] = false;
        keyUp_[b] = true;
      }
      return true;
    case Kind::FocusLost:
      // Keys released while another window had the focus never arrive: release them all.
      if ((keyDown_ & keyHeld_).any() || (mouseDown_ & mouseHeld_).any()) return false;
      // Or-ing keeps releases already seen this frame. Touches are left alone by the loss of
      // focus.
      keyUp_ |= keyHeld_;
      keyHeld_.reset();
      mouseUp_ |= mouseHeld_;
      mouseHeld_.reset();
      return true;
  }
  return true;
}

}  // namespace lc
