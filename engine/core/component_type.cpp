/*
 * Keeps the component types, found by name or by C++ type, and answers lookups from each type's
 * tables. Add creates an entry, and Finish merges the base's tables with the type's own. The base
 * has to be finished first, because its merged lists are copied at that moment and not followed
 * later. Two registration mistakes, an unregistered type and a name used twice, end the program
 * with a message.
 */
#include "engine/core/component_type.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/component.h"

namespace lc {

bool ComponentType::IsA(const ComponentType& other) const {
  for (const ComponentType* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

std::unique_ptr<Component> ComponentType::Create() const {
  return factory_ ? factory_() : nullptr;
}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (const FieldInfo* f : allFields_)
    if (f->name == name) return f;
  return nullptr;
}

const MessageHandler* ComponentType::FindHandler(MessageId id) const {
  // Few handlers per class: a linear scan of a sorted, contiguous table beats a map here.
  for (const MessageHandler& h : handlers_) {
    if (h.id == id) return &h;
    // Handlers are sorted by id, so with ids 3, 7 and 9 a search for 5 can stop at 7.
    if (id < h.id) break;
  }
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view name) const {
  for (const MethodInfo* m : allMethods_)
    if (m->name == name) return m;
  return nullptr;
}

void ComponentType::Finish() {
  if (base_) {
    allFields_ = base_->allFields_;
    allMethods_ = base_->allMethods_;
    handlers_ = base_->handlers_;
    // A hook that a base overrides counts for the derived class too, so flags are only ever added.
    flags_ |= base_->flags_;
  }
  // Own fields go after the base's and replace none, unlike methods and handlers below.
  for (const auto& f : ownFields_) allFields_.push_back(f.get());
  for (const auto& m : ownMethods_) {
    std::erase_if(allMethods_, [&](const MethodInfo* b) { return b->name == m->name; });
    allMethods_.push_back(m.get());
  }
  // A class's own handler replaces its base's for the same message.
  for (const MessageHandler& h : ownHandlers_) {
    std::erase_if(handlers_, [&](const MessageHandler& b) { return b.id == h.id; });
    handlers_.push_back(h);
  }
  // FindHandler stops at the first larger id, so the merged list must be in order before the first
  // lookup.
  std::stable_sort(handlers_.begin(), handlers_.end(),
                   [](const MessageHandler& a, const MessageHandler& b) { return a.id < b.id; });
}

ComponentRegistry::ComponentRegistry() = default;

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::MissingType(const char* cppName) {
  std::fprintf(stderr,
               "component type %s is not registered: call its layer's Register function at "
               "start-up (or ComponentRegistry::Register<T, Base>)\n",
               cppName);
  std::abort();
}

ComponentType& ComponentRegistry::Add(std::string_view name, std::type_index id,
                                      const ComponentType* base) {
  // Replacing the entry would free a type that byType_ and existing components still point at.
  if (byName_.contains(name)) {
    std::fprintf(stderr,
                 "component name \"%.*s\" is registered for two C++ types (%s and %s): give one "
                 "of them another name\n",
                 int(name.size()), name.data(), byName_.find(name)->second->id_.name(), id.name());
    std::abort();
  }
  auto type = std::make_unique<ComponentType>();
  type->name_ = std::string(name);
  type->id_ = id;
  type->base_ = base;
  // Taken before the move below: only the unique_ptr moves into the map, while the type stays at
  // its address, which byType_ and the caller keep using.
  ComponentType& ref = *type;
  byType_[id] = &ref;
  byName_[std::string(name)] = std::move(type);
  return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index id) const {
  auto it = byType_.find(id);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string_view> ComponentRegistry::Names() const {
  std::vector<std::string_view> names;
  for (const auto& [n, t] : byName_) names.push_back(n);
  return names;
}

// True means the answer is known, and `offset` may then still be kNotConvertible; false means only
// that nothing is remembered for the key.
bool ComponentType::RecalledConversion(const void* key, std::ptrdiff_t& offset) const {
  for (const Conversion& c : conversions_)
    if (c.key == key) {
      offset = c.offset;
      return true;
    }
  return false;
}

void ComponentType::RememberConversion(const void* key, std::ptrdiff_t offset) const {
  // Once all 16 slots are used, the oldest is overwritten: after slot 15 comes slot 0. A lost
  // entry just has to be worked out again.
  conversions_[nextConversion_] = {key, offset};
  nextConversion_ = static_cast<std::uint8_t>((nextConversion_ + 1) % conversions_.size());
}

}  // namespace lc
