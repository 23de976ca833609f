#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/block_recycler.h"
#include "engine/physics/internal/world_impl.h"

namespace lc::physics_internal {

namespace {

// Bullet frees and makes the same blocks again whenever a pooled object's collider or body
// leaves the world and comes back (broadphase proxies, tree nodes, shapes): recycled, that
// churn allocates nothing once the pool has been through it.
constinit BlockRecycler gBlocks;

void* Allocate(std::size_t size) {
  return gBlocks.Allocate(size);
}
void Free(void* p) {
  gBlocks.Free(p);
}

}  // namespace

void InstallAllocationHooks() {
  // Idempotent, and done before Bullet allocates anything, so every block is freed by the
  // function that allocated it.
  btAlignedAllocSetCustom(&Allocate, &Free);
}

}  // namespace lc::physics_internal
