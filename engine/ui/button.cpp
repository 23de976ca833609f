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
  t.Field("navigable", &Button::navigable, "reached by the arrow keys, Tab and a gamepad");
  t.Field("onClick", &Button::onClick, "methods called on a click");
  t.Field("onPointerDown", &Button::onPointerDown, "methods called when a press goes down");
  t.Method("Press", &Button::Press);
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

void Button::Call(const std::vector<ButtonBinding>& bindings, const char* list) {
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    // Each binding gets its own error text, and a failure is logged without stopping the bindings
    // after it.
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
  // A count rather than a flag, so with two pointers down the button stays pressed until both are
  // up.
  ++pressed_;
  Call(onPointerDown, "onPointerDown");
}

void Button::OnPointerUp(const ui::PointerEvent&) {
  // The count may already be zero: the press was ignored while not interactable, or OnDisable
  // cleared it.
  if (pressed_ > 0) --pressed_;
}

void Button::OnPointerClick(const ui::PointerEvent&) {
  Click();
}

}  // namespace lc

namespace lc {

namespace {
constexpr Vec4 kNormal{1, 1, 1, 1};
constexpr Vec4 kHovered{1.3f, 1.3f, 1.3f, 1};
constexpr Vec4 kSelected{1.6f, 1.6f, 1.6f, 1};
constexpr Vec4 kPressed{0.7f, 0.7f, 0.7f, 1};
constexpr Vec4 kDisabled{0.6f, 0.6f, 0.6f, 0.6f};
}  // namespace

void Button::OnDisable() {
  pressed_ = 0;
  if (auto* g = GetComponent<Graphic>()) g->tint = kNormal;
}

void Button::LateUpdate() {
  auto* g = GetComponent<Graphic>();
  if (!g) return;
  const EventSystem* events = EventSystem::current();
  const GameObject* self = &gameObject();
  if (!IsInteractable())
    g->tint = kDisabled;
  else if (isPressed())
    g->tint = kPressed;
  else if (events && events->currentSelectedGameObject() == self && navigable)
    g->tint = kSelected;
  else if (events && events->hoveredGameObject() == self)
    g->tint = kHovered;
  else
    g->tint = kNormal;
}

}  // namespace lc
