// The one source file of these test programs that replaces the allocation functions.
#include "tests/game/spawning/allocation_counter.h"

#include <atomic>

#include "tests/support/allocation_counter.h"

namespace lc::test::allocations {
namespace {
std::atomic<long> started{0};
}  // namespace

void Start() {
  started = gAllocations.load();
}
int Stop() {
  return Counting() ? static_cast<int>(gAllocations.load() - started.load()) : 0;
}
bool Counting() {
  return AllocationCount() >= 0;
}
}  // namespace lc::test::allocations
