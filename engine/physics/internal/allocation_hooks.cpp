#include "engine/physics/internal/allocation_hooks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>

#include "engine/core/block_recycler.h"

namespace lc::physics_internal {

namespace {

// Bullet frees and makes the same blocks again whenever a pooled object's collider or body
// leaves the world and comes back (broadphase proxies, tree nodes, shapes): recycled, that
// churn allocates nothing once the pool has been through it.
constinit BlockRecycler gBlocks;
constinit std::atomic<std::uint64_t> gRequests{0};

void* Allocate(std::size_t size) {
  gRequests.fetch_add(1, std::memory_order_relaxed);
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

std::uint64_t BulletBlockRequests() {
  return gRequests.load(std::memory_order_relaxed);
}

}  // namespace lc::physics_internal
