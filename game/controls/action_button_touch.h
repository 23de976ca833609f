#pragma once
// The hold-operated traversal button: in every frame in which a finger (or the mouse, or the
// desktop controls' traversal key) rests on it, the player's motor is asked to vault or climb;
// the motor decides whether one can start.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/controls/movement_base.h"

namespace lc {

class CharacterMotor;

class ActionButtonTouch : public Behaviour {
 public:
  Ref<CharacterMotor> playerMotor;  // of the object tagged "Player", found on the first frame

  // Whether a pointer rests on the button this frame.
  bool isHeld() const { return held_; }

  void Start() override;
  void Update() override;

 private:
  Ref<BoxCollider2D> area_;
  Ref<DesktopControls> desktop_;
  ScreenPresses presses_;
  bool held_ = false;
};

}  // namespace lc
