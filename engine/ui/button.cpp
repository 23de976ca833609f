#include "engine/ui/button.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace lc {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable);
  t.Field("onClick", &Button::onClick, "methods called on a click");
  t.Field("onPointerDown", &Button::onPointerDown, "methods called when a press goes down");
  t.Method("Press", &Button::Press);
  t.Field("transition", &Button::transition, "None or ColorTint");
  t.Field("targetGraphic", &Button::targetGraphic, "tinted; none: the button's own image");
  t.Field("normalColor", &Button::normalColor);
  t.Field("highlightedColor", &Button::highlightedColor, "under the mouse");
  t.Field("pressedColor", &Button::pressedColor);
  t.Field("selectedColor", &Button::selectedColor, "chosen with the keyboard or a pad");
  t.Field("disabledColor", &Button::disabledColor);
}

void Button::Awake() {
  if (transition == ButtonTransition::None) return;
  if (!targetGraphic) targetGraphic.Set(GetComponent<Graphic>());
  if (Graphic* g = targetGraphic.Get()) baseColor_ = g->color;
}

Vec4 Button::StateTint() const {
  if (!IsInteractable()) return disabledColor;
  if (isPressed()) return pressedColor;
  const EventSystem* events = EventSystem::current();
  if (events && events->hoveredGameObject() == &gameObject()) return highlightedColor;
  if (events && events->currentSelectedGameObject() == &gameObject()) return selectedColor;
  return normalColor;
}

void Button::LateUpdate() {
  if (transition == ButtonTransition::None) return;
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  const Vec4 tinted = glm::clamp(baseColor_ * StateTint(), Vec4(0), Vec4(1));
  if (g->color != tinted) g->color = tinted;
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

void Button::Call(const std::vector<ButtonBinding>& bindings, const char* list) {
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    std::string error;
    if (!bindings[i].Invoke(error))
      log::Error("button {}: {} item {}: {}", gameObject().Path(), list, i, error);
  }
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  Call(onClick, "onClick");
  // By index: a listener may add another one.
  for (std::size_t i = 0; i < clickListeners_.size(); ++i) clickListeners_[i]();
  return true;
}

void Button::OnPointerDown(const ui::PointerEvent&) {
  if (!IsInteractable()) return;
  ++pressed_;
  Call(onPointerDown, "onPointerDown");
}

void Button::OnPointerUp(const ui::PointerEvent&) {
  if (pressed_ > 0) --pressed_;
}

void Button::OnPointerClick(const ui::PointerEvent&) {
  Click();
}

}  // namespace lc
