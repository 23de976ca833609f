#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace lc {

namespace {

bool Handles(const Component& c) {
  const auto* b = dynamic_cast<const Behaviour*>(&c);
  return !c.IsDestroying() && (!b || b->isActiveAndEnabled());
}

// The object itself or its nearest ancestor with a live component that handles H.
template <class H>
GameObject* HandlerObject(GameObject* from) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components())
      if (dynamic_cast<H*>(c.get()) && Handles(*c)) return &t->gameObject();
  }
  return nullptr;
}

template <class H, class Fn>
void Send(GameObject* target, Fn&& fn) {
  if (!target) return;
  // By index: a handler may add components to its object.
  const auto& components = target->components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (auto* h = dynamic_cast<H*>(c); h && Handles(*c)) fn(*h);
  }
}

GameObject* ObjectUnder(Vec2 position) {
  UiSystem* ui = UiSystem::CurrentOrNull();
  Graphic* hit = ui ? ui->Raycast(position) : nullptr;
  return hit ? &hit->gameObject() : nullptr;
}

}  // namespace

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
  t.Method("ClearSelectedObject", &EventSystem::ClearSelectedObject);
}

EventSystem* EventSystem::current() {
  UiSystem* ui = UiSystem::CurrentOrNull();
  return ui ? ui->eventSystem() : nullptr;
}

void EventSystem::OnEnable() {
  if (UiSystem* ui = UiSystem::CurrentOrNull()) ui->SetEventSystem(this);
}

void EventSystem::OnDisable() {
  if (UiSystem* ui = UiSystem::CurrentOrNull(); ui && ui->eventSystem() == this)
    ui->SetEventSystem(nullptr);
  for (Pointer& p : pointers_) p = Pointer{};
}

EventSystem::Pointer* EventSystem::Find(int id) {
  for (Pointer& p : pointers_)
    if (p.down && p.id == id) return &p;
  return nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
  const Input* input = Input::CurrentOrNull();
  if (!input) return false;
  if (pointerId == ui::kMousePointerId) return ObjectUnder(input->mousePosition()) != nullptr;
  for (int i = 0; i < input->touchCount(); ++i)
    if (input->GetTouch(i).fingerId == pointerId)
      return ObjectUnder(input->GetTouch(i).position) != nullptr;
  return false;
}

void EventSystem::Update() {
  const Input* input = Input::CurrentOrNull();
  if (!input) return;
  for (int i = 0; i < input->touchCount(); ++i) {
    const Touch& t = input->GetTouch(i);
    if (t.phase == TouchPhase::Began) Press(t.fingerId, t.position);
    if (t.phase == TouchPhase::Ended) Release(t.fingerId, t.position, true);
    if (t.phase == TouchPhase::Canceled) Release(t.fingerId, t.position, false);
  }
  if (input->GetMouseButtonDown(0)) Press(ui::kMousePointerId, input->mousePosition());
  if (input->GetMouseButtonUp(0)) Release(ui::kMousePointerId, input->mousePosition(), true);
}

void EventSystem::Press(int id, Vec2 position) {
  if (Find(id)) Release(id, position, false);  // a press whose release never came
  Pointer* slot = nullptr;
  for (Pointer& p : pointers_)
    if (!p.down) slot = slot ? slot : &p;
  if (!slot) return;
  GameObject* under = ObjectUnder(position);
  GameObject* down = HandlerObject<ui::PointerDownHandler>(under);
  GameObject* click = HandlerObject<ui::PointerClickHandler>(under);
  *slot = Pointer{true, id, position, Ref<GameObject>(down ? down : click), Ref<GameObject>(click)};
  selected_.Set(HandlerObject<Button>(under));
  const ui::PointerEvent e{id, position, position};
  Send<ui::PointerDownHandler>(down, [&](ui::PointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Release(int id, Vec2 position, bool click) {
  Pointer* p = Find(id);
  if (!p) return;
  const Pointer pointer = *p;
  *p = Pointer{};
  const ui::PointerEvent e{id, position, pointer.pressPosition};
  Send<ui::PointerUpHandler>(pointer.pressed.Get(),
                             [&](ui::PointerUpHandler& h) { h.OnPointerUp(e); });
  if (!click || !pointer.clickable) return;
  if (HandlerObject<ui::PointerClickHandler>(ObjectUnder(position)) != pointer.clickable.Get())
    return;
  Send<ui::PointerClickHandler>(pointer.clickable.Get(),
                                [&](ui::PointerClickHandler& h) { h.OnPointerClick(e); });
}

}  // namespace lc
