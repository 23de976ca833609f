#pragma once
// Bullet's allocations, routed through a block recycler. Internal to engine/physics.
#include <cstdint>

namespace lc::physics_internal {

void InstallAllocationHooks();

// The blocks Bullet has asked for so far, recycled or new. Most of its growth is met from
// recycled blocks and never reaches the heap, so a step that must not grow Bullet's arrays is
// checked by this count staying put.
std::uint64_t BulletBlockRequests();

}  // namespace lc::physics_internal
