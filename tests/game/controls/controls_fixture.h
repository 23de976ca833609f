#pragma once
// The HUD controls in a world built in code: Input fed by injected touches and keys, the
// "GameManager" tuning record with a 0.25 s input delay and a 0.5 s preservation window, the
// analytics relay recording event names, and a movement pad at (100, 100) whose 2D collider
// covers 50..150 on both axes. Frames are 1/64 s, so these times fall exactly on frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/ui_components.h"
#include "game/controls/register_controls_input.h"
#include "game/controls/touch_movement.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/mobile_controller.h"
#include "game/services/analytics_event.h"
#include "tests/game/analytics_recorder.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {

// Registers what the controls tests build, beside the game's core types.
inline void RegisterControlsTestTypes() {
  RegisterUiComponents();
  RegisterControlsInputComponents();
  auto& r = ComponentRegistry::Instance();
  r.Register<MobileController, Behaviour>("MobileController");
  r.Register<AnalyticsRecorder, Behaviour>("AnalyticsRecorder");
}

// Adds the input, the tuning record and the relay to a world that already exists.
class ControlsRig {
 public:
  static constexpr float kDt = 1.0f / 64.0f;
  static constexpr float kDelay = 0.25f;  // 16 frames
  static constexpr float kWindow = 0.5f;  // 32 frames
  static constexpr Vec2 kPadCentre{100, 100};

  // Uses the world's tuning record when given one, else makes the "GameManager".
  explicit ControlsRig(World& world, GameplayStats* existing = nullptr)
      : world_(world), system_(input_) {
    RegisterControlsTestTypes();
    world.AddSystem(system_);
    stats = existing ? existing : &world.CreateObject("GameManager").AddComponent<GameplayStats>();
    stats->movementInputDelay = kDelay;
    stats->movementMaxMovementPreservationTime = kWindow;
    GameObject& relay = world.CreateObject("Analytics");
    relay.SetTag("AnalyticsManager");
    events = &relay.AddComponent<AnalyticsRecorder>();
  }
  ~ControlsRig() { world_.RemoveSystem(system_); }

  // The pad, with its knob as a child, publishing to `controller` when given.
  TouchMovement& MakePad(MobileController* controller) {
    GameObject& pad = world_.CreateObject("Analog Pad");
    pad.SetActive(false);
    pad.transform().SetPosition({kPadCentre.x, kPadCentre.y, 0});
    pad.AddComponent<BoxCollider2D>().size = Vec2(100, 100);
    GameObject& knob = world_.CreateObject("Knob");
    knob.transform().SetParent(&pad.transform(), false);
    TouchMovement& movement = pad.AddComponent<TouchMovement>();
    movement.Selection.Set(&knob);
    movement.Controller.Set(controller);
    pad.SetActive(true);
    return movement;
  }

  void Frame() { world_.Step(kDt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Down(Vec2 p, int finger = 0) { input_.Inject(finger, TouchPhase::Began, p); }
  void Move(Vec2 p, int finger = 0) { input_.Inject(finger, TouchPhase::Moved, p); }
  void Up(Vec2 p, int finger = 0) { input_.Inject(finger, TouchPhase::Ended, p); }
  void Key(const char* name, bool down) { input_.InjectKey(Input::Scancode(name), down); }
  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& e : events->names) n += e == name;
    return n;
  }

  Input& input() { return input_; }
  GameplayStats* stats = nullptr;
  AnalyticsRecorder* events = nullptr;

 private:
  World& world_;
  Input input_;
  InputSystem system_;
};

}  // namespace lc::test
