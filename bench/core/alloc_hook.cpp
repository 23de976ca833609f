/*
 * Each allocating wrapper calls Note, which raises a process-wide and a per-thread counter, and
 * then hands the request to glibc's internal entry points. Requests are counted before their
 * outcome is known, so failed ones are included, and frees are not subtracted. The counters are
 * never reset: a caller measures a stretch of code by the difference between two readings. When
 * LC_ALLOC_HOOK is 0 the wrappers are left out and both counters stay at zero.
 */
#include "bench/core/alloc_hook.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LC_ALLOC_HOOK 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
// The feature test sits in its own nested #if because a preprocessor without __has_feature could
// not parse the call.
#define LC_ALLOC_HOOK 0
#endif
#endif
#ifndef LC_ALLOC_HOOK
#define LC_ALLOC_HOOK 1
#endif

namespace {
// Constant-initialised, so it is ready for allocations made before any static constructor runs.
std::atomic<std::uint64_t> allocations{0};
// Zero-initialised and in the executable's own TLS block, so reading it never allocates.
thread_local std::uint64_t threadAllocations = 0;
}  // namespace

namespace lc::alloc_hook {
// Relaxed order is enough because the number is only a tally and publishes no other memory.
std::uint64_t Count() {
  return allocations.load(std::memory_order_relaxed);
}
std::uint64_t ThisThreadCount() {
  return threadAllocations;
}
bool Active() {
  return LC_ALLOC_HOOK != 0;
}
}  // namespace lc::alloc_hook

#if LC_ALLOC_HOOK
// glibc's own entry points: the replacements below count, then hand over to them.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
// Must not allocate itself, or it would re-enter the wrappers without end.
void Note() {
  allocations.fetch_add(1, std::memory_order_relaxed);
  ++threadAllocations;
}
// A zero size becomes 1 because operator new must return a non-null pointer, while malloc(0) may
// return null and would look like a failure here.
void* NewOrThrow(std::size_t size) {
  Note();
  void* p = __libc_malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* NewAlignedOrThrow(std::size_t size, std::align_val_t a) {
  Note();
  void* p = __libc_memalign(static_cast<std::size_t>(a), size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) noexcept {
  Note();
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
  Note();
  return __libc_calloc(n, size);
}
// Counts one per call, whether the block moves or is resized in place.
void* realloc(void* p, std::size_t size) noexcept {
  Note();
  return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  Note();
  return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Note();
  return __libc_memalign(alignment, size);
}
// Reports failure through the return value and writes the out pointer only on success.
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  Note();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) noexcept {
  __libc_free(p);
}
}

// operator new counts once and calls the C library directly, so it is not counted twice.
void* operator new(std::size_t size) {
  return NewOrThrow(size);
}
void* operator new[](std::size_t size) {
  return NewOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Note();
  return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  Note();
  return __libc_malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return NewAlignedOrThrow(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return NewAlignedOrThrow(size, a);
}
// Every form of new above takes its memory from glibc's allocator, so all the delete forms can
// ignore size and alignment and release it the same way.
void operator delete(void* p) noexcept {
  __libc_free(p);
}
void operator delete[](void* p) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  __libc_free(p);
}
#endif
