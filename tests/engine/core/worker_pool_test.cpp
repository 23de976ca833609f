#include "engine/core/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include "tests/engine/core/alloc_counter.h"

namespace lc {
namespace {

// Every index is visited exactly once, whatever the split: counts that are not a multiple of the
// grain, fewer items than threads, one item, and passes back to back (a late worker of one pass
// must not take items of the next).
TEST(WorkerPool, EveryItemRunsOnceForAnyCountGrainAndThreadCount) {
  for (int threads : {1, 2, 3, 8}) {
    WorkerPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    for (std::size_t count : {1u, 2u, 7u, 64u, 1000u}) {
      for (std::size_t grain : {0u, 1u, 3u, 16u, 5000u}) {
        std::vector<std::atomic<int>> visits(count);
        for (int pass = 0; pass < 20; ++pass) {
          pool.ForEach(count, grain, [&](std::size_t i) { visits[i].fetch_add(1); });
        }
        for (std::size_t i = 0; i < count; ++i) {
          ASSERT_EQ(visits[i].load(), 20)
              << "threads " << threads << " count " << count << " grain " << grain << " item " << i;
        }
      }
    }
  }
}

TEST(WorkerPool, SpreadsOverItsThreadsAndResizes) {
  WorkerPool pool(4);
  std::vector<std::thread::id> who(400);
  // Long enough items that the workers, not only the caller, pick some up.
  pool.ForEach(who.size(), 1, [&](std::size_t i) {
    volatile double x = 0;
    for (int k = 0; k < 20000; ++k) x = x + k;
    who[i] = std::this_thread::get_id();
  });
  std::vector<std::thread::id> distinct;
  for (auto id : who) {
    if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) distinct.push_back(id);
  }
  EXPECT_GT(distinct.size(), 1u);
  EXPECT_LE(distinct.size(), 4u);

  pool.Resize(1);
  EXPECT_EQ(pool.threads(), 1);
  pool.ForEach(who.size(), 1, [&](std::size_t i) { who[i] = std::this_thread::get_id(); });
  for (auto id : who) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(WorkerPool(0).threads(), 1);
}

TEST(WorkerPool, DispatchAllocatesNothing) {
  WorkerPool pool(4);
  std::vector<long> sums(256);
  auto pass = [&] {
    pool.ForRanges(sums.size(), 8, [&](std::size_t b, std::size_t e) {
      for (std::size_t i = b; i < e; ++i) sums[i] = static_cast<long>(i) * 2;
    });
  };
  pass();
  if (!test::AllocCounter::Available()) GTEST_SKIP() << "no allocation hook in this build";
  test::AllocCounter counter;
  for (int i = 0; i < 100; ++i) pass();
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(std::accumulate(sums.begin(), sums.end(), 0L), 255L * 256L);
}

}  // namespace
}  // namespace lc
