#pragma once
// Counts C++ heap allocations (ours and the libraries') by replacing the global allocation
// functions, so a test can show that a frame makes none. Include it in one source file of a
// test program. Under AddressSanitizer the sanitizer's own allocator stays, and counting is off.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/prctl.h>

#if defined(__SANITIZE_ADDRESS__)
#define LC_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LC_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef LC_COUNT_ALLOCATIONS
#define LC_COUNT_ALLOCATIONS 1
#endif

namespace lc::test {
inline std::atomic<long> gAllocations{0};
// -1 when allocations are not counted in this build.
inline long AllocationCount() {
  return LC_COUNT_ALLOCATIONS ? gAllocations.load() : -1;
}
}  // namespace lc::test

#if LC_COUNT_ALLOCATIONS
// GCC cannot see that these replace the global set and warns about free on new'd memory.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace lc::test {
// The save database's checkpoint thread ("lc-checkpoint", see engine/core/thread_name.h) writes
// on its own clock, which a loaded machine moves into or out of any window of frames; what the
// tests hold to nothing is the frame's own work, on its thread and the worker threads.
inline bool CountsThisThread() {
  thread_local const bool counted = [] {
    char name[16] = {};
    return prctl(PR_GET_NAME, name) != 0 || std::strcmp(name, "lc-checkpoint") != 0;
  }();
  return counted;
}
inline void* CountedAlloc(std::size_t n, std::size_t align = alignof(std::max_align_t)) {
  if (CountsThisThread()) ++gAllocations;
  if (n == 0) n = 1;
  if (align > alignof(std::max_align_t))
    return std::aligned_alloc(align, (n + align - 1) / align * align);
  return std::malloc(n);
}
}  // namespace lc::test
void* operator new(std::size_t n) {
  if (void* p = lc::test::CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = lc::test::CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return lc::test::CountedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return lc::test::CountedAlloc(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = lc::test::CountedAlloc(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = lc::test::CountedAlloc(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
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
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
#endif
