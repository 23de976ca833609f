#pragma once
// SDL game controllers: the buttons, triggers and sticks of whichever pads are plugged in (their
// states are merged, so a second pad simply works too), and an on-screen pointer that the right
// stick moves. While one of the pointer buttons is held the pointer is a finger on the screen: it
// is injected into Input as a touch, so everything that reads touches (aiming, HUD buttons, the
// UI's event system) sees it as it would see a real finger.
//
// The frame's state is made in stage 1 (OnInput), after the InputSystem; events are collected in
// between. A button pressed and released between two frames is still seen held for one frame.
//
// An explicit engine singleton: the constructor makes it current.
#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

union SDL_Event;

namespace lc {

class Input;

class Gamepad final : public EngineSystem {
 public:
  // Input ids: SDL's game-controller button numbers, then the two triggers as buttons.
  static constexpr int kButtonCount = 21;  // SDL_CONTROLLER_BUTTON_MAX in SDL 2.26
  static constexpr int kLeftTrigger = kButtonCount;
  static constexpr int kRightTrigger = kButtonCount + 1;
  static constexpr int kInputCount = kButtonCount + 2;
  // The finger id the pointer's touch carries (SDL's own finger ids are not negative).
  static constexpr int kPointerFingerId = -2;

  explicit Gamepad(Input& input);
  ~Gamepad() override;
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  static Gamepad* CurrentOrNull();

  // Starts SDL's game-controller subsystem and opens the pads already plugged in (the window
  // runner calls it once SDL is up). False with `error` set when the subsystem cannot start.
  bool Open(std::string& error);
  // The window runner's event listener: pads plugged in or out, buttons, axes.
  void HandleEvent(const SDL_Event& event);

  // An input id for an SDL game-controller name ("a", "leftshoulder", "dpup", "righttrigger",
  // ...); -1 when there is none.
  static int InputFromName(std::string_view name);

  // ---- this frame ----
  bool connected() const { return connected_ > 0 || injected_; }
  bool Held(int id) const;
  bool Pressed(int id) const;  // went down this frame
  // Dead zone removed and rescaled, y up, length at most 1.
  Vec2 leftStick() const { return leftStick_; }
  Vec2 rightStick() const { return rightStick_; }
  // In screen pixels; starts at the screen's centre.
  Vec2 pointer() const { return pointer_; }
  bool pointerDown() const { return pointerDown_; }
  // The pointer is worth drawing: a pad is connected.
  bool pointerShown() const { return connected(); }

  // The inputs that press the pointer (the right shoulder and trigger until set).
  void SetPointerButtons(std::vector<int> ids) { pointerButtons_ = std::move(ids); }
  // Full deflection moves the pointer this many screen heights per real second.
  void SetPointerSpeed(float screenHeightsPerSecond) { pointerSpeed_ = screenHeightsPerSecond; }

  // ---- tests and the automation driver: take effect on the next frame ----
  void InjectButton(int id, bool down);
  // `axis`: 0 left x, 1 left y, 2 right x, 3 right y (y up), value in -1..1.
  void InjectStick(int axis, float value);

  void OnInput() override;

 private:
  struct Pads;
  void SetLive(int id, bool down);
  static Vec2 ShapeStick(Vec2 raw);

  Input& input_;
  std::unique_ptr<Pads> pads_;
  int connected_ = 0;
  bool injected_ = false;
  std::bitset<kInputCount> live_, latched_, held_, pressed_;
  std::array<float, 4> liveAxes_{};
  Vec2 leftStick_{0}, rightStick_{0};
  Vec2 pointer_{-1};
  bool pointerDown_ = false;
  float pointerSpeed_ = 1.0f;
  std::vector<int> pointerButtons_{kRightTrigger, 10 /* right shoulder */};
};

}  // namespace lc
