#pragma once
// An allocator for the libraries underneath the engine (Bullet, SQLite) that free and make the
// same small blocks over and over while a match runs: a pooled enemy's body leaving the physics
// world and coming back, an event row written every frame. Freed blocks under kLargestKept bytes
// go on a free list of their size class and are handed out again, so the churn allocates nothing
// once each size has been seen; larger blocks pass through to operator new. An empty class is
// refilled with a run of blocks in one allocation, as many as the class has made so far, so
// a busier moment than any before (a few more bodies at once) is usually met from the run made
// at the last one instead of the heap. Nothing is given back before exit: the lists hold at most
// what was live at the busiest moment, and as much again.
//
// Constant-initialised and trivially destructible, so one can be a namespace-scope object that
// is there before a library's first allocation and still there after its last free at exit.
// Thread-safe.
#include <array>
#include <cstddef>
#include <mutex>

namespace lc {

class BlockRecycler {
 public:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kClasses = 256;
  static constexpr std::size_t kLargestKept = kGranule * kClasses;

  constexpr BlockRecycler() = default;
  BlockRecycler(const BlockRecycler&) = delete;
  BlockRecycler& operator=(const BlockRecycler&) = delete;

  // Aligned for any type, like operator new; throws std::bad_alloc as it does.
  void* Allocate(std::size_t size);
  // A block of this recycler (or null).
  void Free(void* block);
  // Makes sure every class up to `largest` bytes has `perClass` free blocks, for a library that
  // asks for blocks of ever new sizes (SQLite's records): their first use then needs no heap.
  void Reserve(std::size_t largest, std::size_t perClass);
  // The usable size of a block: at least what was asked for.
  static std::size_t BlockSize(const void* block);
  // The usable size a request of `size` bytes gets.
  static std::size_t RoundUp(std::size_t size);

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  // Puts `count` new blocks of class `index` on its list, made in one allocation; the lock is held.
  void AddRun(std::size_t index, std::size_t count);
  std::mutex mutex_;
  std::array<FreeBlock*, kClasses> heads_{};
  std::array<std::size_t, kClasses> made_{};
};

}  // namespace lc
