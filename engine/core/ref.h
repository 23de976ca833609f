#pragma once
// Ref<T>: a weak reference to a scene object or component. It reads as empty once its target is
// destroyed, so "a destroyed instance counts as absent" holds everywhere without bookkeeping.
#include <type_traits>

#include "engine/core/object.h"

namespace lc {

const ObjectTable* CurrentObjectTable();

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Set(target); }
  Ref(T& target) { Set(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Set(other.Get());
  }

  void Set(T* target) {
    ptr_ = target;
    handle_ = target ? static_cast<const Object*>(target)->handle() : Handle{};
  }
  void Reset() { Set(nullptr); }

  T* Get() const {
    if (!ptr_) return nullptr;
    const ObjectTable* table = CurrentObjectTable();
    return table && table->Resolve(handle_) ? ptr_ : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  Handle handle() const { return handle_; }

 private:
  T* ptr_ = nullptr;
  Handle handle_;
};

}  // namespace lc
