#pragma once
// The movement pad's logic: a finger on the pad gives the player's character a walking direction
// (a unit vector from the pad's centre towards the finger, never a speed) once the press has
// lasted longer than the input delay; after the finger lifts, the last direction is kept for the
// preservation window, unless automatic movement is switched off ("AutoMove" = 1). The knob
// (`Selection`) follows the finger and eases back to the centre once the pad stops.
//
// The pad answers every pointing device alike: touches, the mouse's primary button and the
// desktop controls' keys or stick, which press the pad as a finger at the pad's rim would.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/motor/motor_hooks.h"

namespace lc {

template <class T>
class TypeBuilder;
class BoxCollider2D;
class DesktopControls;

// The screen points that press the HUD this frame: the touches in index order (the gamepad's
// pointer among them), then the mouse's primary button while it is held. Both are read on every
// device, so a desktop player can use the mouse and a gamepad together; Input already drops the
// mouse events SDL makes up from touches, so nothing is counted twice.
struct ScreenPresses {
  static constexpr int kCapacity = 12;
  std::array<Vec2, kCapacity> points{};
  int count = 0;

  void Gather();
  void Add(Vec2 p) {
    if (count < kCapacity) points[static_cast<std::size_t>(count++)] = p;
  }
};

// The 2D collider that gives a HUD control its area: on `object` or its nearest ancestor.
BoxCollider2D* FindControlCollider(const GameObject& object);
// Whether (pixel.x, pixel.y, 0) lies inside the bounds of an active, enabled collider.
bool InsideControl(const BoxCollider2D* collider, Vec2 pixel);

class MovementBase : public Behaviour, public MotorMovementPad {
 public:
  static void Reflect(TypeBuilder<MovementBase>& t);

  // ---- designer settings
  Ref<GameObject> Selection;  // the knob; may be absent

  Vec2 Delta() const { return _delta; }
  bool isInside(Vec2 pixel) const;
  // Steers towards `pixel`: a zero direction when it is exactly on the centre.
  void processPixel(Vec2 pixel);
  // Ends the preservation window at once (cover alignment, the tutorial, the match end).
  void ResetAnalog() override;

  bool isPressed() const { return _isPressed; }
  bool isActive() const { return _isActive; }
  double inputMoment() const { return _inputMoment; }
  float inputDelay() const { return _inputDelay; }
  float maxMovementPreservationTime() const { return _maxMovementPreservationTime; }

  void Start() override;
  void Update() override;

 protected:
  // The pad's area, refreshed when the collider went away (a layout swap).
  BoxCollider2D* Area() const;
  void SendEvent(const char* name) const;
  void MoveKnob(double now);

  Vec2 _delta{0};
  Vec2 _center{0};
  bool _isPressed = false;
  bool _wasPressed = false;
  bool _isActive = false;
  bool firstStop = true;
  Vec2 _pixel{0};
  double _inputMoment = -1;
  float _inputDelay = 0.2f;
  double _movementPreservationTime = 0;
  float _maxMovementPreservationTime = 2.5f;
  float _lerpTime = 0;
  Ref<GameObject> analyticsManager;

 private:
  mutable Ref<BoxCollider2D> area_;
  Ref<DesktopControls> desktop_;
  ScreenPresses presses_;
};

}  // namespace lc
