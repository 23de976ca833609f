#pragma once
// Heap allocations made between construction and a call of Count(), for tests that prove a path
// does not allocate. The counting hook lives in bench/core/alloc_hook.cpp, linked into the test.
#include <cstdint>

#include "bench/core/alloc_hook.h"

namespace lc::test {

class AllocCounter {
 public:
  AllocCounter() : start_(alloc_hook::Count()) {}
  std::uint64_t Count() const { return alloc_hook::Count() - start_; }
  static bool Available() { return alloc_hook::Active(); }

 private:
  std::uint64_t start_;
};

}  // namespace lc::test
