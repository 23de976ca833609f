/*
 * Keeps one object's components and answers questions about them. State changes are stored first
 * and then passed to the current world. Component queries go through a per-object cache: a miss
 * walks the list in Match, which stores the answer, so whatever alters the list must drop the
 * cached answers before anyone asks again. Messages take a separate path, with Dispatch walking
 * the components and calling the handlers their types provide.
 */
#include "engine/core/game_object.h"

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace lc {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  World::Current().OnActiveChanged(*this);
}

void GameObject::SetTag(std::string_view tag) {
  if (tag_ == tag) return;
  tag_ = tag;
  // Without a valid handle the new tag is only stored and the world isn't told; SetLayer does the
  // same.
  if (handle().IsValid()) World::Current().OnTagChanged(*this);
}

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  if (handle().IsValid()) World::Current().OnLayerChanged();
}

std::string GameObject::Path() const {
  std::string path;
  for (const Transform* t = &transform_; t; t = t->parent())
    path.insert(0, "/" + t->gameObject().name());
  return path;
}

Component& GameObject::AddComponent(const ComponentType& type) {
  std::unique_ptr<Component> c = type.Create();
  // The reference survives growth of the vector, because only the owning pointers move and not the
  // component.
  Component& ref = *c;
  ref.owner_ = this;
  ref.type_ = &type;
  components_.push_back(std::move(c));
  // Must come before the world is told: callbacks run from there may look up components, and an
  // old cached answer would miss the new one.
  ForgetLookups();
  World::Current().OnComponentAdded(*this, ref);
  return ref;
}

Component* GameObject::GetComponent(const ComponentType& type) const {
  // The type's own address is the key: it cannot be the key of a template lookup.
  constexpr detail::ComponentMatcher isA = [](Component* c, const void* key) -> void* {
    // Returned as a plain Component pointer, so the cast back from void* below is exact.
    return c->type().IsA(*static_cast<const ComponentType*>(key)) ? c : nullptr;
  };
  return static_cast<Component*>(Lookup(&type, isA).first);
}

// Runs the cast once per component type and key, then reuses the byte offset from the Component
// base. An offset of 0 is a valid conversion, so failure needs its own marker.
void* detail::ConvertOnce(Component* c, const void* key, void* (*cast)(Component*)) {
  const ComponentType& type = c->type();
  auto* base = reinterpret_cast<char*>(c);
  if (std::ptrdiff_t offset = 0; type.RecalledConversion(key, offset))
    return offset == ComponentType::kNotConvertible ? nullptr : base + offset;
  void* converted = cast(c);
  type.RememberConversion(
      key, converted ? static_cast<char*>(converted) - base : ComponentType::kNotConvertible);
  return converted;
}

detail::ComponentMatch GameObject::Match(const void* key, detail::ComponentMatcher match) const {
  detail::ComponentMatch found;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->IsDestroying()) continue;
    void* t = match(c, key);
    if (!t) continue;
    if (!found.first) found.first = t;
    // Bit i stands for component i: matches at positions 0 and 2 give mask 5. Later positions have
    // no bit, though `first` can still point there.
    if (i < detail::ComponentCache::kMaxComponents) found.mask |= std::uint64_t{1} << i;
  }
  // A search that found nothing is cached too. A longer list is never cached, since its mask could
  // be incomplete.
  if (components_.size() <= detail::ComponentCache::kMaxComponents) cache_.Put(key, found);
  return found;
}

bool GameObject::Dispatch(MessageId id, const std::type_info* argType, const void* arg,
                          Receiver r) {
  bool received = false;
  // Handlers may add components; walk by index over those present when the send began.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component& c = *components_[i];
    if (c.IsDestroying()) continue;
    const MessageHandler* h = c.type().FindHandler(id);
    if (!h) continue;
    // A handler without an argument type accepts any send. Pointers are compared first as the
    // cheap test, then the type_info values, since one type may have several type_info objects
    // across shared libraries.
    if (h->argType && (!argType || (h->argType != argType && *h->argType != *argType))) {
      log::Error("message {} to {}: {} expects another argument type", MessageName(id), Path(),
                 c.type().name());
      continue;
    }
    h->invoke(c, arg);
    received = true;
  }
  if (!received && r == Receiver::Required)
    log::Error("SendMessage {} has no receiver on {}", MessageName(id), Path());
  return received;
}

bool GameObject::SendMessage(std::string_view name, Receiver r) {
  const MessageId id = FindMessage(name);
  if (id.value == 0) {
    if (r == Receiver::Required) log::Error("SendMessage {} has no receiver on {}", name, Path());
    return false;
  }
  return Dispatch(id, nullptr, nullptr, r);
}

}  // namespace lc
