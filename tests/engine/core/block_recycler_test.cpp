// The recycler the engine puts under Bullet and SQLite: a freed block comes back for the next
// request of its size class without a heap allocation; big blocks pass through.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/block_recycler.h"

namespace lc::test {
namespace {

TEST(BlockRecycler, SizesRoundUpToTheirClassAndBlocksAreAlignedForAnyType) {
  constexpr std::size_t kBig = BlockRecycler::kLargestKept;
  const struct {
    std::size_t asked, usable;
  } cases[] = {
      {0, 16}, {1, 16}, {16, 16}, {17, 32}, {kBig - 1, kBig}, {kBig, kBig}, {kBig + 5, kBig + 5}};
  BlockRecycler recycler;
  for (const auto& c : cases) {
    EXPECT_EQ(BlockRecycler::RoundUp(c.asked), c.usable) << c.asked;
    void* block = recycler.Allocate(c.asked);
    EXPECT_EQ(BlockRecycler::BlockSize(block), c.usable) << c.asked;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    recycler.Free(block);
  }
  EXPECT_EQ(BlockRecycler::BlockSize(nullptr), 0u);
  recycler.Free(nullptr);
}

TEST(BlockRecycler, AFreedBlockServesTheNextRequestOfItsClassWithoutAnAllocation) {
  if (!AllocCounter::Available()) GTEST_SKIP() << "a sanitizer owns the allocator";
  BlockRecycler recycler;
  void* a = recycler.Allocate(40);
  void* b = recycler.Allocate(40);
  recycler.Free(a);
  recycler.Free(b);
  AllocCounter counter;
  // Last freed, first handed out; 33 bytes are in the same 48-byte class.
  EXPECT_EQ(recycler.Allocate(33), b);
  EXPECT_EQ(recycler.Allocate(48), a);
  EXPECT_EQ(counter.Count(), 0u);
  void* other = recycler.Allocate(64);  // an empty class
  EXPECT_EQ(counter.Count(), 1u);
  recycler.Free(other);
  void* big = recycler.Allocate(BlockRecycler::kLargestKept + 1);
  recycler.Free(big);
  recycler.Allocate(BlockRecycler::kLargestKept + 1);
  EXPECT_EQ(counter.Count(), 3u) << "big blocks are not kept";
}

TEST(BlockRecycler, AnEmptyClassIsRefilledWithARunOfBlocksThatGrowsWithTheClass) {
  if (!AllocCounter::Available()) GTEST_SKIP() << "a sanitizer owns the allocator";
  BlockRecycler recycler;
  std::vector<void*> live;
  live.reserve(64);
  AllocCounter counter;
  for (int i = 0; i < 64; ++i) live.push_back(recycler.Allocate(100));
  const std::uint64_t allocations = counter.Count();
  // Runs of half the blocks made so far: 1, 1, 1, 1, 2, 3, 4, 6, 9, 14, 21, 31.
  EXPECT_LE(allocations, 12u);
  EXPECT_GE(allocations, 5u) << "runs are bounded by what the class has made";
  EXPECT_EQ(std::set<void*>(live.begin(), live.end()).size(), live.size());
  for (void* block : live) {
    EXPECT_EQ(BlockRecycler::BlockSize(block), 112u);
    recycler.Free(block);
  }
}

TEST(BlockRecycler, ReservedClassesServeTheirFirstBlocksWithoutAnAllocation) {
  if (!AllocCounter::Available()) GTEST_SKIP() << "a sanitizer owns the allocator";
  BlockRecycler recycler;
  recycler.Reserve(200, 3);
  std::vector<void*> live;
  live.reserve(64);
  AllocCounter counter;
  for (std::size_t size = 1; size <= 200; size += 16)
    for (int i = 0; i < 3; ++i) live.push_back(recycler.Allocate(size));
  EXPECT_EQ(counter.Count(), 0u);
  live.push_back(recycler.Allocate(220));  // past what was reserved
  EXPECT_EQ(counter.Count(), 1u);
  for (void* block : live) recycler.Free(block);
}

}  // namespace
}  // namespace lc::test
