#pragma once
// Routes pointer presses to the UI: a press (a touch that begins, or the mouse's primary button
// going down) goes to the topmost raycast target under it and from there to the nearest object,
// itself or above, that handles the event (see pointer_events.h); a release over the same object
// is a click. Also keeps the "selected UI object" (the button last pressed or reached with the
// keyboard or a gamepad, or none) and the button under the mouse.
//
// Keyboard and gamepad (Navigate, stage 1 of the frame): the arrow keys, the gamepad's pad and
// its left stick move the selection to the nearest navigable button in that direction, Tab and
// Shift+Tab to the next and previous one in reading order; the first move selects the top one.
// Enter and the gamepad's A press the selected button. The gamepad's Start is "back", and so is
// its B while navigable buttons are on screen (in a running match B is the game's). A button
// counts only where a press would reach it: interactable, on screen and not covered.
//
// One per scene is enough; the most recently enabled one is current. It routes in its Update.
#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "engine/ui/pointer_events.h"

namespace lc {

class EventSystem : public Behaviour {
 public:
  static void Reflect(TypeBuilder<EventSystem>& t);
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object) { selected_.Set(object); }
  // The button under the mouse (none while the game takes touches).
  GameObject* hoveredGameObject() const { return hovered_.Get(); }
  // The keyboard's and gamepad's part; the UiSystem calls it once a frame after the layout.
  void Navigate();
  // Whether the pointer (a finger id, or ui::kMousePointerId) is over a raycast target now.
  bool IsPointerOverUI(int pointerId = ui::kMousePointerId) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Pointer {
    bool down = false;
    int id = 0;
    Vec2 pressPosition{0};
    Ref<GameObject> pressed;  // got OnPointerDown (or would have): gets OnPointerUp
    Ref<GameObject> clickable;
  };
  void Press(int id, Vec2 position);
  void Release(int id, Vec2 position, bool click);
  Pointer* Find(int id);
  void ClearSelectedObject() { selected_.Reset(); }

  void UpdateHover();
  void Move(Vec2 direction);
  void Cycle(int step);

  std::array<Pointer, 12> pointers_{};
  Ref<GameObject> selected_;
  Ref<GameObject> hovered_;
  Vec2 lastMouse_{-1};
  int lastStick_ = -1;  // the left stick's direction last frame (0..3), -1 at rest
};

}  // namespace lc
