#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/internal/world_impl.h"

namespace lc::physics_internal {

namespace {
// Through the global operator new, so the engine's per-frame allocation count sees Bullet too.
void* Allocate(std::size_t size) {
  return ::operator new(size);
}
void Free(void* p) {
  ::operator delete(p);
}
}  // namespace

void InstallAllocationHooks() {
  // Idempotent, and done before Bullet allocates anything, so every block is freed by the
  // function that allocated it.
  btAlignedAllocSetCustom(&Allocate, &Free);
}

}  // namespace lc::physics_internal
