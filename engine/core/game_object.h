#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and its components in the
// order they were added.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_cache.h"
#include "engine/core/message.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace lc {

class Scene;
class ComponentType;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  // "/Root/Child/Leaf" from the root of its scene.
  std::string Path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Adds a registered component type; Awake (and OnEnable) run at once when the object is active.
  template <class T>
  T& AddComponent();
  Component& AddComponent(const ComponentType& type);

  template <class T>
  T* GetComponent() const;
  Component* GetComponent(const ComponentType& type) const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Delivers a message to every component of this object with a handler for it. Returns
  // whether any handled it; a required message nobody handles is logged as an error.
  template <class A>
  bool SendMessage(const Message<A>& message, const A& arg, Receiver r = Receiver::Optional) {
    return Dispatch(message.id, &typeid(A), &arg, r);
  }
  bool SendMessage(const Message<void>& message, Receiver r = Receiver::Optional) {
    return Dispatch(message.id, nullptr, nullptr, r);
  }
  // By name, without an argument (the form scene data and tutorial scripts use).
  bool SendMessage(std::string_view name, Receiver r = Receiver::Optional);

 private:
  friend class World;
  bool Dispatch(MessageId id, const std::type_info* argType, const void* arg, Receiver r);
  detail::ComponentMatch Lookup(const void* key, detail::ComponentMatcher match) const {
    if (const detail::ComponentMatch* m = cache_.Find(key)) return *m;
    return Match(key, match);
  }
  detail::ComponentMatch Match(const void* key, detail::ComponentMatcher match) const;
  // The component list or a component's destroying flag changed.
  void ForgetLookups() { cache_.Clear(); }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform transform_;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::size_t ownedIndex_ = 0;  // place in the world's list, for constant-time removal
  // Where the world's tag index keeps this object, and its place among its siblings (or its
  // scene's roots): larger keys come later, zero while it is in no list.
  std::uint32_t tagBucket_ = 0;
  std::uint32_t tagSlot_ = 0;
  std::uint64_t siblingKey_ = 0;
  mutable detail::ComponentCache cache_;
};

// ---- templates ----

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponent() const {
  return static_cast<T*>(Lookup(detail::KeyOf<T>(), &detail::CastTo<T>).first);
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  if (components_.size() > detail::ComponentCache::kMaxComponents) {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return;
  }
  for (std::uint64_t m = Lookup(detail::KeyOf<T>(), &detail::CastTo<T>).mask; m; m &= m - 1) {
    Component* c = components_[static_cast<std::size_t>(std::countr_zero(m))].get();
    if constexpr (std::is_base_of_v<Component, T>) {
      out.push_back(static_cast<T*>(c));
    } else {
      out.push_back(dynamic_cast<T*>(c));
    }
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents(out);
  for (const Transform* child : transform_.children())
    child->gameObject().GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace lc

#include "engine/core/component_type.h"

namespace lc {
template <class T>
T& GameObject::AddComponent() {
  return static_cast<T&>(AddComponent(ComponentRegistry::Instance().Get<T>()));
}
}  // namespace lc
