#pragma once
// Routes pointer presses to the UI: a press (a touch that begins, or the mouse's primary button
// going down) goes to the topmost raycast target under it and from there to the nearest object,
// itself or above, that handles the event (see pointer_events.h); a release over the same object
// is a click. Also keeps the "selected UI object": the button last pressed or moved to with the
// keyboard or a gamepad (see navigation_scope.h), or none; and the button the mouse is over.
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
  // The button under the mouse (none on a touch screen).
  GameObject* hoveredGameObject() const { return hovered_.Get(); }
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
  void Navigate();
  // The direction asked for this frame by the arrows, the D-pad or the left stick (held ones
  // repeat), or zero.
  Vec2 NavigationDirection();

  std::array<Pointer, 12> pointers_{};
  Ref<GameObject> selected_;
  Ref<GameObject> hovered_;
  Vec2 heldDirection_{0};
  double repeatAt_ = 0;  // real time of the held direction's next step
};

}  // namespace lc
