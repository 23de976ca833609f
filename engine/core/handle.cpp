#include "engine/core/handle.h"

#include <atomic>
#include <cassert>

namespace lc {
namespace {
// Generations come from one process-wide counter, so a handle from an earlier world (a test's,
// or a static weak reference) never matches a slot of a later one.
std::atomic<std::uint32_t> nextGeneration{1};
std::uint32_t NewGeneration() {
  std::uint32_t g = nextGeneration.fetch_add(1, std::memory_order_relaxed);
  return g == 0 ? nextGeneration.fetch_add(1, std::memory_order_relaxed) : g;
}
}  // namespace

ObjectTable::ObjectTable() {
  slots_.reserve(4096);
  free_.reserve(4096);  // so destroying objects during play does not grow it
  slots_.push_back(Slot{nullptr, 0});
}

Handle ObjectTable::Add(Object* object) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(Slot{nullptr, NewGeneration()});
  }
  slots_[index].object = object;
  ++live_;
  ++added_;
  return Handle{index, slots_[index].generation};
}

void ObjectTable::Remove(Handle handle) {
  assert(Resolve(handle) && "ObjectTable::Remove: handle is not live");
  Slot& s = slots_[handle.index];
  s.object = nullptr;
  s.generation = NewGeneration();
  free_.push_back(handle.index);
  --live_;
  ++removed_;
}

}  // namespace lc
