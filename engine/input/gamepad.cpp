/*
 * Collects controller events into live state and turns it into one steady snapshot per frame.
 * HandleEvent and the Inject calls write live_, latched_ and liveAxes_; OnInput derives held_,
 * pressed_ and the shaped sticks from them, then moves the pointer and passes its touches to
 * Input. Held and Pressed read the snapshot, so their answers do not change between two OnInput
 * calls.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <map>

#include <SDL2/SDL.h>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"

namespace lc {

// The header names the number without including SDL. If SDL had more buttons than that, a trigger
// id would coincide with one of them.
static_assert(Gamepad::kButtonCount == SDL_CONTROLLER_BUTTON_MAX);

namespace {

Gamepad* g_current = nullptr;

// Sticks rest a little off centre; triggers count as pressed past half way.
constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerThreshold = 0.5f;

// Sint16 reaches -32768, which divides to just below -1, hence the lower bound; 32767 gives
// exactly 1.
float AxisValue(Sint16 raw) {
  return std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
}

}  // namespace

// The open SDL game controllers by joystick instance id.
struct Gamepad::Pads {
  std::map<SDL_JoystickID, SDL_GameController*> open;
  ~Pads() {
    for (auto& [id, pad] : open) SDL_GameControllerClose(pad);
  }
};

Gamepad::Gamepad(Input& input) : input_(input), pads_(std::make_unique<Pads>()) {
  assert(!g_current && "only one Gamepad may exist at a time");
  g_current = this;
}

Gamepad::~Gamepad() {
  if (World* world = World::CurrentOrNull()) world->RemoveSystem(*this);
  pads_.reset();
  g_current = nullptr;
}

Gamepad* Gamepad::CurrentOrNull() {
  return g_current;
}

bool Gamepad::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("the game-controller subsystem did not start: ") + SDL_GetError();
    return false;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
      // Keyed by instance id because a removal event carries that id, while an added event carries
      // a device index.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_->open.emplace(id, pad).second) ++connected_;
    }
  }
  return true;
}

int Gamepad::InputFromName(std::string_view name) {
  char buffer[32];
  // SDL needs a terminated string and a string_view may not be one, so the name is copied; 31
  // characters is the longest that fits.
  if (name.empty() || name.size() >= sizeof buffer) return -1;
  std::memcpy(buffer, name.data(), name.size());
  buffer[name.size()] = '\0';
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(buffer);
  if (button != SDL_CONTROLLER_BUTTON_INVALID) return static_cast<int>(button);
  const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(buffer);
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) return kLeftTrigger;
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return kRightTrigger;
  return -1;
}

bool Gamepad::Held(int id) const {
  // The range test makes the -1 from InputFromName read as not held.
  return id >= 0 && id < kInputCount && held_[static_cast<std::size_t>(id)];
}

bool Gamepad::Pressed(int id) const {
  return id >= 0 && id < kInputCount && pressed_[static_cast<std::size_t>(id)];
}

void Gamepad::SetLive(int id, bool down) {
  if (id < 0 || id >= kInputCount) return;
  const auto b = static_cast<std::size_t>(id);
  // Only a change from up to down latches. A trigger going 0.6, 0.8 sends two events past the
  // threshold but counts as one press.
  if (down && !live_[b]) latched_[b] = true;
  live_[b] = down;
}

void Gamepad::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_->open.emplace(id, pad).second) {
          ++connected_;
          log::Info("game controller connected: {}", SDL_GameControllerName(pad));
        } else {
          SDL_GameControllerClose(pad);  // already open: SDL reports pads found at start again
        }
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_->open.find(e.cdevice.which); it != pads_->open.end()) {
        SDL_GameControllerClose(it->second);
        pads_->open.erase(it);
        --connected_;
        // A pad pulled out with a button held must not leave it held.
        live_.reset();
        liveAxes_.fill(0);
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return SetLive(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
    case SDL_CONTROLLERAXISMOTION: {
      const float v = AxisValue(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          return void(liveAxes_[0] = v);
        case SDL_CONTROLLER_AXIS_LEFTY:
          return void(liveAxes_[1] = -v);  // SDL's y points down
        case SDL_CONTROLLER_AXIS_RIGHTX:
          return void(liveAxes_[2] = v);
        case SDL_CONTROLLER_AXIS_RIGHTY:
          return void(liveAxes_[3] = -v);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          return SetLive(kLeftTrigger, v > kTriggerThreshold);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          return SetLive(kRightTrigger, v > kTriggerThreshold);
        default:
          return;
      }
    }
    default:
      return;
  }
}

void Gamepad::InjectButton(int id, bool down) {
  // Makes connected() true without a real pad, so OnInput goes on to move the pointer.
  injected_ = true;
  SetLive(id, down);
}

void Gamepad::InjectStick(int axis, float value) {
  injected_ = true;
  if (axis >= 0 && axis < 4)
    liveAxes_[static_cast<std::size_t>(axis)] = std::clamp(value, -1.f, 1.f);
}

Vec2 Gamepad::ShapeStick(Vec2 raw) {
  const float length = glm::length(raw);
  // Also keeps a zero length out of the division below.
  if (length <= kStickDeadZone) return Vec2(0);
  // Rescaling makes the output start from 0 at the dead zone's edge: a length of 0.6 gives (0.6 -
  // 0.2) / 0.8 = 0.5. A corner such as (1, 1) is cut to length 1.
  const float shaped = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
  return raw / length * shaped;
}

void Gamepad::OnInput() {
  pressed_ = latched_;
  held_ = live_ | latched_;
  latched_.reset();
  leftStick_ = ShapeStick({liveAxes_[0], liveAxes_[1]});
  rightStick_ = ShapeStick({liveAxes_[2], liveAxes_[3]});
  if (!connected()) return;

  // The pointer: moved by the right stick in real time (it must work while the game is paused
  // or slowed), kept on the screen.
  const Screen& screen = Screen::Current();
  const Vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
  // Negative means not placed yet. The clamp below keeps x at 0 or more, so centring happens once.
  if (pointer_.x < 0) pointer_ = size * 0.5f;
  const Vec2 before = pointer_;
  // At speed 1 and full deflection on a screen 1080 pixels high, a frame of 1/60 second moves it
  // 18 pixels. Height scales both directions, so they run equally fast.
  pointer_ += rightStick_ * (pointerSpeed_ * size.y * Time::unscaledDeltaTime());
  pointer_ = glm::clamp(pointer_, Vec2(0), size - Vec2(1));

  bool wantDown = false;
  for (int id : pointerButtons_) wantDown = wantDown || Held(id);
  // pointerDown_ still holds the previous state here. A press that also moves sends just Began, at
  // the new position, and a held pointer that stays still sends nothing.
  if (wantDown && !pointerDown_) {
    input_.Inject(kPointerFingerId, TouchPhase::Began, pointer_);
  } else if (wantDown && pointer_ != before) {
    input_.Inject(kPointerFingerId, TouchPhase::Moved, pointer_);
  } else if (!wantDown && pointerDown_) {
    input_.Inject(kPointerFingerId, TouchPhase::Ended, pointer_);
  }
  pointerDown_ = wantDown;
}

}  // namespace lc
