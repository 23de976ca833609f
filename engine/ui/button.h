#pragma once
// A pressable UI element. A press that goes down and comes back up over it is a click, which
// calls the bound methods of `onClick` (scene data) and then the listeners added by code;
// `onPointerDown` calls fire when the press goes down. Nothing happens while it is not
// interactable: its own flag is off, it is disabled or inactive, or a canvas group above it is
// not interactable. Its image still catches the press, so a press never falls through a
// disabled button to what lies under it.
//
// With `transition` ColorTint the button shows its state on `targetGraphic` (its own image when
// none is set): the graphic's colour as loaded, multiplied by the tint of the state: pressed,
// highlighted (under the mouse), selected (the keyboard's or pad's choice), disabled or normal.
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "engine/ui/button_binding.h"
#include "engine/ui/pointer_events.h"

namespace lc {

class Graphic;

enum class ButtonTransition { None, ColorTint };
template <>
struct EnumNames<ButtonTransition> {
  static constexpr std::array<std::string_view, 2> names{"None", "ColorTint"};
};

class Button : public Behaviour,
               public ui::PointerDownHandler,
               public ui::PointerUpHandler,
               public ui::PointerClickHandler {
 public:
  static void Reflect(TypeBuilder<Button>& t);

  bool interactable = true;
  std::vector<ButtonBinding> onClick;
  std::vector<ButtonBinding> onPointerDown;
  ButtonTransition transition = ButtonTransition::None;
  Ref<Graphic> targetGraphic;
  Vec4 normalColor{1, 1, 1, 1};
  Vec4 highlightedColor{1.25f, 1.25f, 1.35f, 1};
  Vec4 pressedColor{0.7f, 0.7f, 0.75f, 1};
  Vec4 selectedColor{1.35f, 1.2f, 1.5f, 1};
  Vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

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
  void OnDisable() override { pressed_ = 0; }
  void Awake() override;
  void LateUpdate() override;
  // The tint of its state now (see `transition`).
  Vec4 StateTint() const;

 private:
  void Press() { Click(); }
  void Call(const std::vector<ButtonBinding>& bindings, const char* list);
  std::vector<std::function<void()>> clickListeners_;
  int pressed_ = 0;
  Vec4 baseColor_{1, 1, 1, 1};
};

}  // namespace lc
