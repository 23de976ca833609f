#include "engine/core/state_hash.h"

#include <cstring>

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace lc {
namespace {

// FNV-1a over the bytes of each value: cheap, stable and good enough to tell runs apart.
struct Hasher {
  std::uint64_t h = 1469598103934665603ull;
  template <class T>
  void Add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) {
      h ^= b;
      h *= 1099511628211ull;
    }
  }
};

}  // namespace

std::uint64_t StateHash(const World& world) {
  Hasher hash;
  hash.Add(world.time().frameCount);
  hash.Add(world.time().time);
  hash.Add(Random::Draws());
  world.ForEachObject(false, [&](GameObject& g) {
    const Transform& t = g.transform();
    hash.Add(t.localPosition());
    hash.Add(t.localRotation());
  });
  return hash.h;
}

}  // namespace lc
