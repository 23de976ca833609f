#include "engine/core/random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace lc::Random {
namespace {

struct Generator {
  std::mt19937 engine{1};
  std::uint32_t seed = 1;
  std::uint64_t draws = 0;
  std::uint32_t Next() {
    ++draws;
    return static_cast<std::uint32_t>(engine());
  }
};

Generator& Gen() {
  static Generator g;
  return g;
}

}  // namespace

void InitState(std::uint32_t seed) {
  Gen().engine.seed(seed);
  Gen().seed = seed;
  Gen().draws = 0;
}

std::uint32_t Seed() {
  return Gen().seed;
}
std::uint64_t Draws() {
  return Gen().draws;
}

int Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Written out rather than std::uniform_int_distribution, whose mapping is not fixed by the
  // standard: the same seed must give the same match on every library.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  const std::uint64_t r = (static_cast<std::uint64_t>(Gen().Next()) * span) >> 32;
  return static_cast<int>(lo + static_cast<std::int64_t>(r));
}

float value() {
  // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
  return static_cast<float>(Gen().Next() >> 8) / 16777215.0f;
}

float Range(float lo, float hi) {
  // lo + (hi - lo) * 1 can round past hi by an ulp.
  return std::clamp(lo + (hi - lo) * value(), std::min(lo, hi), std::max(lo, hi));
}

Vec2 insideUnitCircle() {
  const float a = value() * 6.28318530718f;
  const float r = std::sqrt(value());
  return {r * std::cos(a), r * std::sin(a)};
}

Vec3 onUnitSphere() {
  const float z = Range(-1.0f, 1.0f);
  const float a = value() * 6.28318530718f;
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

Vec3 insideUnitSphere() {
  return onUnitSphere() * std::cbrt(value());
}

}  // namespace lc::Random
