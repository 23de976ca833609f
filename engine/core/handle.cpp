#include "engine/core/handle.h"

#include <cassert>

namespace lc {

ObjectTable::ObjectTable() {
  slots_.reserve(4096);
  slots_.push_back(Slot{nullptr, 0});
}

Handle ObjectTable::Add(Object* object) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  slots_[index].object = object;
  ++live_;
  return Handle{index, slots_[index].generation};
}

void ObjectTable::Remove(Handle handle) {
  assert(Resolve(handle) && "ObjectTable::Remove: handle is not live");
  Slot& s = slots_[handle.index];
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;  // zero is the empty handle
  free_.push_back(handle.index);
  --live_;
}

}  // namespace lc
