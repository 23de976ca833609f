#pragma once
// Turns the camera it sits on about where it stands, so the player can look around a room: a
// drag (a finger or the mouse, not started on a button) swings the view with it, the arrow keys
// and a gamepad's sticks turn it steadily. Yaw and pitch stay within limits around the pose the
// camera starts in. Unscaled time: a faded or paused scene still turns.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace lc {

template <class T>
class TypeBuilder;

class LookAround : public Behaviour {
 public:
  float yawLimit = 75;    // degrees either side of the starting yaw
  float pitchLimit = 25;  // degrees up or down
  float dragSpeed = 110;  // degrees per screen height dragged
  float turnSpeed = 60;   // degrees per second with a key or a full stick

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<LookAround>& t);

 private:
  void Apply();
  Vec3 startEuler_{0};
  float yaw_ = 0, pitch_ = 0;
  bool dragging_ = false;
  int dragId_ = 0;
  Vec2 lastDrag_{0};
};

}  // namespace lc
