#include "tests/game/spawning/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Under AddressSanitizer the sanitizer's allocator must stay in place (it pairs every new with
// its own delete), so nothing is replaced and nothing is counted: Stop() answers 0.
#if defined(__SANITIZE_ADDRESS__)
#define LC_REPLACE_NEW 0
#else
#define LC_REPLACE_NEW 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<int> count{0};
}  // namespace

#if LC_REPLACE_NEW
void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
// The standard library's temporary buffers (stable_sort) take the nothrow form: it must come
// from the same heap as the delete below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting.load(std::memory_order_relaxed)) count.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#endif

namespace lc::test::allocations {
void Start() {
  count = 0;
  counting = true;
}
int Stop() {
  counting = false;
  return count;
}
bool Counting() {
  return LC_REPLACE_NEW != 0;
}
}  // namespace lc::test::allocations
