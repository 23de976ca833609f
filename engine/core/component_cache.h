#pragma once
// What an object remembers of its recent type lookups, so that asking the same object for the
// same type again costs a few pointer compares instead of a dynamic_cast per component. The
// owner clears it whenever its component list or a component's destroying flag changes; an
// answer of "none" is remembered too, since most lookups of a walk up or down the hierarchy miss.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace lc {

class Component;

namespace detail {

// One address per type, the key of a cached lookup: a hit needs no RTTI at all.
template <class T>
struct TypeKey {
  static constexpr char id = 0;
};
template <class T>
constexpr const void* KeyOf() {
  return &TypeKey<std::remove_cv_t<T>>::id;
}

// Tells whether a component answers a lookup: the component as the asked type, or null.
using ComponentMatcher = void* (*)(Component* c, const void* key);
// `cast` applied to `c` (a dynamic_cast), remembered by the component's type for the asked type
// `key`: the answer is the same for every instance of a type, and a first lookup on an object
// (a pooled copy's first spawn) would otherwise cast every component it has.
void* ConvertOnce(Component* c, const void* key, void* (*cast)(Component*));
template <class T>
void* CastTo(Component* c, const void* key) {
  return ConvertOnce(c, key, [](Component* component) -> void* {
    return const_cast<std::remove_cv_t<T>*>(dynamic_cast<T*>(component));
  });
}

struct ComponentMatch {
  void* first = nullptr;   // the first match, already converted to the asked type
  std::uint64_t mask = 0;  // which components match, bit i for the component at index i
};

class ComponentCache {
 public:
  // Objects with more components than this are not cached (their lookups walk every time).
  static constexpr std::size_t kMaxComponents = 64;

  const ComponentMatch* Find(const void* key) const {
    for (std::size_t i = 0; i < kEntries; ++i)
      if (keys_[i] == key) return &matches_[i];
    return nullptr;
  }
  void Put(const void* key, const ComponentMatch& match) {
    keys_[next_] = key;
    matches_[next_] = match;
    next_ = (next_ + 1) % kEntries;
  }
  void Clear() {
    for (const void*& k : keys_) k = nullptr;
  }

 private:
  static constexpr std::size_t kEntries = 8;
  const void* keys_[kEntries] = {};
  ComponentMatch matches_[kEntries];
  std::uint8_t next_ = 0;
};

}  // namespace detail
}  // namespace lc
