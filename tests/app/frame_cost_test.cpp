// Frame costs as the autoplay report and the match benchmark give them.
#include "app/frame_cost.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

TEST(FrameCost, MeanAndNearestRankPercentiles) {
  FrameCost cost;
  EXPECT_EQ(cost.meanMicros(), 0);
  EXPECT_EQ(cost.PercentileMicros(0.99), 0) << "no frames";
  // 100 frames: 98 of 100 µs, one of 400 µs, one of 900.5 µs.
  for (int i = 0; i < 98; ++i) cost.Add(100);
  cost.Add(400);
  cost.Add(900.5);
  EXPECT_EQ(cost.frames(), 100);
  EXPECT_DOUBLE_EQ(cost.meanMicros(), (98 * 100 + 400 + 900.5) / 100);
  const struct {
    double fraction, micros;
  } cases[] = {{0.0, 100}, {0.5, 100}, {0.98, 100}, {0.99, 400}, {1.0, 900}};
  for (const auto& c : cases) EXPECT_EQ(cost.PercentileMicros(c.fraction), c.micros) << c.fraction;
  EXPECT_DOUBLE_EQ(cost.maxMicros(), 900.5);
}

TEST(FrameCost, AFrameBeyondTheHistogramStillCountsWithItsOwnCost) {
  FrameCost cost;
  cost.Add(10);
  cost.Add(2.5e6);  // a 2.5 s stall
  EXPECT_EQ(cost.PercentileMicros(1.0), 2.5e6);
  EXPECT_DOUBLE_EQ(cost.meanMicros(), (10 + 2.5e6) / 2);
  cost.Add(-3);  // a clock that went backwards counts as free
  EXPECT_EQ(cost.PercentileMicros(0.0), 0);
  cost.Clear();
  EXPECT_EQ(cost.frames(), 0);
  EXPECT_EQ(cost.maxMicros(), 0);
}

}  // namespace
}  // namespace lc
