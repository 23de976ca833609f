#pragma once
// Counts heap allocations: every call of the malloc family and of operator new in the process.
// Linking alloc_hook.cpp into an executable replaces those functions with counting wrappers
// around the C library's allocator. Under a sanitizer the sanitizer owns malloc, so the hook
// stays out and Active() is false.
#include <cstdint>

namespace lc::alloc_hook {

// Allocations since the process started (all threads).
std::uint64_t Count();
// Allocations the calling thread has made.
std::uint64_t ThisThreadCount();
bool Active();

}  // namespace lc::alloc_hook
