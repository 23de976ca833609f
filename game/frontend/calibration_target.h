#pragma once
// The calibration scene's target: each press (a finger or the mouse, not on a button) is marked
// twice, where the finger landed (the press's own pixel) and where the game thinks it landed (the
// point the camera's ray through that pixel hits on the target board, projected back to the
// screen). The two coincide when input, window and camera agree; the readout gives both points,
// the gap between them in pixels and the ring of the board that was hit. After a hit the board
// moves to its next place, so the whole screen gets tested.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

class RectTransform;
class Text;
template <class T>
class TypeBuilder;

class CalibrationTarget : public Behaviour {
 public:
  // ---- designer
  Ref<GameObject> board;            // the target board: a collider facing the camera
  float boardRadius = 1;            // world units; ten rings from the centre out
  Ref<RectTransform> fingerMarker;  // shown at the press
  Ref<RectTransform> gameMarker;    // shown where the game resolved it
  Ref<Text> readout;
  // Places the board visits, world positions; the first is where it starts. All stay in view of
  // a portrait screen, the narrower one.
  std::array<Vec3, 5> places{Vec3(0, 1.6f, 6), Vec3(-1.1f, 2.5f, 6), Vec3(1.1f, 2.5f, 6),
                             Vec3(-1.1f, 0.8f, 6), Vec3(1.1f, 0.8f, 6)};

  // What the last press gave (tests read it).
  struct Reading {
    bool pressed = false;
    bool hit = false;
    Vec2 finger{0};
    Vec2 game{0};
    float gap = 0;  // pixels between the two
    int ring = 0;   // 10 at the centre .. 1 at the edge, 0 off the board
  };
  const Reading& last() const { return last_; }
  int hits() const { return hits_; }

  // Resolves a press at `pixel` as the game resolves taps: through the main camera.
  void Press(Vec2 pixel);

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<CalibrationTarget>& t);

 private:
  void ShowReadout();
  Reading last_;
  int hits_ = 0;
  int place_ = 0;
};

}  // namespace lc
