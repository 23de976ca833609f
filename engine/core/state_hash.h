#pragma once
// A hash of the world's state (every object's place, the clock and the random generator's
// position), printed every 600 frames of a headless run so that two runs that should be the
// same show the frame at which they part.
#include <cstdint>

namespace lc {

class World;

std::uint64_t StateHash(const World& world);

}  // namespace lc
