#pragma once
// A pressable UI element. A press that goes down and comes back up over it is a click, which
// calls the bound methods of `onClick` (scene data) and then the listeners added by code;
// `onPointerDown` calls fire when the press goes down. Nothing happens while it is not
// interactable: its own flag is off, it is disabled or inactive, or a canvas group above it is
// not interactable. Its image still catches the press, so a press never falls through a
// disabled button to what lies under it.
//
// A navigable button can be reached with the keyboard and a gamepad (ui_navigation.h); each
// frame it tints its own graphic for its state: hovered by the mouse, selected, pressed, or not
// interactable.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/ui/button_binding.h"
#include "engine/ui/pointer_events.h"

namespace lc {

class Button : public Behaviour,
               public ui::PointerDownHandler,
               public ui::PointerUpHandler,
               public ui::PointerClickHandler {
 public:
  static void Reflect(TypeBuilder<Button>& t);

  bool interactable = true;
  // Reached by the arrow keys, Tab and the gamepad's pad, and pressed by Enter or A. Buttons of a
  // running game's HUD are not: those keys play the game.
  bool navigable = true;
  std::vector<ButtonBinding> onClick;
  std::vector<ButtonBinding> onPointerDown;

  bool IsInteractable() const;
  // What a click does; false (and nothing done) when not interactable. The automation driver
  // presses buttons through it.
  bool Click();
  void AddClickListener(std::function<void()> listener) {
    clickListeners_.push_back(std::move(listener));
  }
  // Held down by a pointer right now.
  bool isPressed() const { return pressed_ > 0; }

  void OnPointerDown(const ui::PointerEvent& e) override;
  void OnPointerUp(const ui::PointerEvent& e) override;
  void OnPointerClick(const ui::PointerEvent& e) override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Press() { Click(); }
  void Call(const std::vector<ButtonBinding>& bindings, const char* list);
  std::vector<std::function<void()>> clickListeners_;
  int pressed_ = 0;
};

}  // namespace lc
