#pragma once
// This frame's input: touches, the mouse as one pointer, keys and "back". Events are collected
// between frames (from the window's SDL events, the automation driver's injections or a replay)
// and become the frame's state in stage 1 of the frame (InputSystem::OnInput).
//
// Touches are listed in the order their fingers went down. A finger that went down and up
// between two frames is seen as Began in one frame and Ended in the next, so a quick tap is
// never lost; the same holds for a mouse button or a key pressed and released between frames.
// Mouse events that SDL makes up from touches are dropped (a tap is one tap), and so are the
// touch events it makes up from the mouse.
//
// An explicit engine singleton: the constructor makes it current.
#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/input/touch.h"

union SDL_Event;

namespace lc {

class Input {
 public:
  static constexpr int kMaxTouches = 10;
  static constexpr int kKeyCount = 512;  // SDL_NUM_SCANCODES

  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  static Input& Current();
  static Input* CurrentOrNull();

  // ---- this frame ----
  int touchCount() const { return touchCount_; }
  const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  // True once a touch has been seen (from the screen or injected): the game then takes the
  // touch path instead of the mouse path. Tests and the driver may set it.
  bool touchSupported() const { return touchSupported_; }
  void SetTouchSupported(bool supported) { touchSupported_ = supported; }

  // Buttons: 0 left (the one pointer), 1 right, 2 middle.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }

  // Keys by SDL scancode or by SDL's key name ("Escape", "Space", "A", "Left Shift", ...).
  bool GetKey(int scancode) const;
  bool GetKeyDown(int scancode) const;
  bool GetKeyUp(int scancode) const;
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  // The scancode of a key name; 0 when SDL knows no such key.
  static int Scancode(std::string_view name);
  // Escape or the system back button went down this frame (pause in a match, back in menus).
  bool backPressed() const { return backPressed_; }
  // Another "back" of this frame (a gamepad's), for the readers of backPressed() in this frame;
  // called in stage 1, after the InputSystem.
  void PressBack() { backPressed_ = true; }

  // ---- sources: all take effect on the next frame ----
  // The window runner's event listener.
  void HandleEvent(const SDL_Event& event);
  // The automation driver and tests. A Stationary phase is not an event and is ignored.
  void Inject(int fingerId, TouchPhase phase, Vec2 pixel);
  void InjectMouseButton(int button, bool down, Vec2 pixel);
  void InjectMouseMove(Vec2 pixel);
  void InjectKey(int scancode, bool down);
  void Push(const InputEvent& event);

  // ---- frame (InputSystem) ----
  // Turns the queued events (or `replacement`, a replayed frame's) into this frame's state;
  // `now` is the unscaled time in seconds (what multi-tap timing uses; replays see the same).
  // Returns the events that took effect this frame.
  const std::vector<InputEvent>& BeginFrame(double now,
                                            const std::vector<InputEvent>* replacement = nullptr);

 private:
  Touch* FindTouch(int fingerId);
  bool Apply(const InputEvent& e, double now);  // false: wait for the next frame
  bool Waits(const InputEvent& e) const;
  void MarkWaiting(const InputEvent& e);

  std::array<Touch, kMaxTouches> touches_{};
  int touchCount_ = 0;
  bool touchSupported_ = false;

  std::bitset<8> mouseHeld_, mouseDown_, mouseUp_;
  Vec2 mousePosition_{0};
  std::bitset<kKeyCount> keyHeld_, keyDown_, keyUp_;
  bool backPressed_ = false;

  // The last tap, for tapCount.
  double lastTapTime_ = -1e9;
  Vec2 lastTapPosition_{0};
  int lastTapCount_ = 0;

  std::vector<InputEvent> queue_;    // collected for the next frame
  std::vector<InputEvent> working_;  // the frame's input while it is applied
  std::vector<InputEvent> applied_;  // what took effect this frame
  std::vector<int> waitingFingers_;
  std::bitset<8> waitingButtons_;
  std::bitset<kKeyCount> waitingKeys_;
};

}  // namespace lc
