#pragma once
// A callable kept inside a fixed buffer: a wait condition stored in a routine's frame must not
// allocate. Captures larger than the buffer are a compile error that names the limit.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace lc {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... A, std::size_t Capacity>
class InlineFunction<R(A...), Capacity> {
 public:
  InlineFunction() = default;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
  InlineFunction(F&& f) {  // NOLINT: implicit on purpose, like std::function
    using Fn = std::decay_t<F>;
    static_assert(sizeof(Fn) <= Capacity, "capture too large for InlineFunction: capture less");
    static_assert(alignof(Fn) <= alignof(std::max_align_t));
    static_assert(std::is_trivially_copyable_v<Fn>,
                  "InlineFunction holds trivially copyable callables only (capture pointers)");
    new (buffer_) Fn(std::forward<F>(f));
    call_ = [](const void* b, A... args) -> R {
      return (*static_cast<const Fn*>(b))(std::forward<A>(args)...);
    };
  }
  R operator()(A... args) const { return call_(buffer_, std::forward<A>(args)...); }
  explicit operator bool() const { return call_ != nullptr; }

 private:
  alignas(std::max_align_t) unsigned char buffer_[Capacity] = {};
  R (*call_)(const void*, A...) = nullptr;
};

}  // namespace lc
