// The game's random generator: range conventions and repeatability.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"

namespace lc::test {
namespace {

TEST(RandomRange, WholeNumbersExcludeTheUpperEndAndGiveTheLowerWhenEmpty) {
  Random::InitState(7);
  struct Case {
    int lo, hi, expected;
  };
  // The lower end is included and the upper is not, so {0, 1} can only give 0 and {-2, -1} only
  // -2. An empty range {5, 5} and a reversed one {5, 3} both fall back to the lower argument.
  for (const Case c : {Case{0, 1, 0}, Case{5, 5, 5}, Case{5, 3, 5}, Case{-2, -1, -2}}) {
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Random::Range(c.lo, c.hi), c.expected);
  }
  // Both trackers start outside the range on the wrong side, so the first draw replaces them. Only
  // seven values are possible, so 5000 draws from a fixed seed reach both ends.
  int lowest = 100, highest = -100;
  for (int i = 0; i < 5000; ++i) {
    const int v = Random::Range(-3, 4);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_EQ(lowest, -3);
  EXPECT_EQ(highest, 3);
  // The whole span of int does not overflow.
  for (int i = 0; i < 1000; ++i) ASSERT_LT(Random::Range(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(RandomRange, FloatsStayWithinBothEndsAndReachNearThem) {
  Random::InitState(11);
  struct Case {
    float lo, hi;
  };
  // {3, 3} has no width, so the tolerances below become 0 and each draw must be exactly 3. {2, -2}
  // passes its ends in reverse, which is why they are sorted before comparing.
  for (const Case c : {Case{0.1f, 0.7f}, Case{-82.99f, 65.92f}, Case{3, 3}, Case{2, -2}}) {
    const float lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
    float lowest = hi, highest = lo;
    for (int i = 0; i < 20000; ++i) {
      const float v = Random::Range(c.lo, c.hi);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    EXPECT_LE(lowest - lo, (hi - lo) * 0.001f);
    EXPECT_LE(hi - highest, (hi - lo) * 0.001f);
  }
}

// These seeds put a draw of exactly 1 (and exactly 0) at a known place, where rounding in
// lo + (hi - lo) * value could step past an end.
TEST(RandomRange, FloatsAtTheExactEndsDoNotStepPastThem) {
  struct Case {
    std::uint32_t seed;
    int skip;
    float expected;
  };
  for (const Case c : {Case{107631, 13, 1.0f}, Case{173423, 52, 0.0f}}) {
    Random::InitState(c.seed);
    for (int i = 0; i < c.skip; ++i) Random::value();
    ASSERT_EQ(Random::value(), c.expected);
    // Seeding again and skipping the same number of draws hands Range the very draw just checked.
    // This relies on a float Range using one draw, as value() does.
    Random::InitState(c.seed);
    for (int i = 0; i < c.skip; ++i) Random::value();
    const float v = Random::Range(-82.9911575f, 65.9206696f);
    EXPECT_GE(v, -82.9911575f);
    EXPECT_LE(v, 65.9206696f);
  }
}

TEST(RandomRange, SameSeedGivesTheSameSequence) {
  auto draw = [](std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 100; ++i) {
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-1.0f, 1.0f));
      out.push_back(Random::insideUnitSphere().x);
    }
    return out;
  };
  const std::vector<float> first = draw(42);
  EXPECT_EQ(Random::Seed(), 42u);
  EXPECT_EQ(draw(42), first);
  EXPECT_NE(draw(43), first);
  // Each of the 100 rounds takes 1 + 1 + 3 draws. Three sequences have been drawn by now, yet the
  // count is 500 and not 1500, because InitState starts it again.
  EXPECT_EQ(Random::Draws(), 500u);  // one per range, three for a point in the sphere
}

TEST(RandomPoints, StayInsideTheirShapes) {
  Random::InitState(3);
  for (int i = 0; i < 2000; ++i) {
    // The margin of 0.0001 allows for float rounding in the point and in its length.
    ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0001f);
    ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0001f);
    ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace lc::test
