#pragma once
// Handles: an index plus a generation, zero meaning empty. A slot's generation moves on when its
// object is destroyed, so an old handle reads as empty instead of dangling.
#include <cstdint>
#include <vector>

namespace lc {

class Object;

struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool IsValid() const { return generation != 0; }
  friend bool operator==(Handle, Handle) = default;
};

// The table every engine object registers in. Slot 0 is never used.
class ObjectTable {
 public:
  ObjectTable();
  Handle Add(Object* object);
  void Remove(Handle handle);
  Object* Resolve(Handle handle) const {
    if (handle.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[handle.index];
    return s.generation == handle.generation ? s.object : nullptr;
  }
  std::size_t LiveCount() const { return live_; }
  // Objects and components registered and removed since the table was made: what a run
  // creates and destroys, for benchmarks that expect pools to do the work.
  std::uint64_t AddedCount() const { return added_; }
  std::uint64_t RemovedCount() const { return removed_; }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
  std::uint64_t added_ = 0;
  std::uint64_t removed_ = 0;
};

}  // namespace lc
