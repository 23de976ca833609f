#pragma once
// The game's one random generator (an explicit engine singleton), seeded per run so that a
// headless match is the same for the same seed. Ranges follow the game's convention: a whole
// number range excludes its upper end (and gives the lower end when the upper is not larger);
// a float range includes both ends.
#include <cstdint>

#include "engine/core/math.h"

namespace lc::Random {

void InitState(std::uint32_t seed);
std::uint32_t Seed();
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float value();  // [0, 1]
Vec2 insideUnitCircle();
Vec3 insideUnitSphere();
Vec3 onUnitSphere();
// The generator's position, for the state hash.
std::uint64_t Draws();

}  // namespace lc::Random
