// The countdown's text and the time bar's length.
#include <gtest/gtest.h>

#include <string>

#include "game/cqc/cqc_progress_bar.h"
#include "game/cqc/cqc_time.h"

namespace lc {
namespace {

TEST(CQCCountdown, ReadsSecondsAndThreeDigitsOfMilliseconds) {
  const struct {
    float ms;
    const char* text;
  } cases[] = {
      {4350, "4.350"}, {5007, "5.007"}, {5070, "5.070"}, {3000, "3.000"}, {999.9f, "0.999"},
      {12, "0.012"},   {0, "0.000"},    {-16, "0.000"},  {-1, "0.000"},
  };
  for (const auto& c : cases) {
    char buffer[24];
    EXPECT_EQ(std::string(FormatCountdown(c.ms, buffer)), c.text) << c.ms;
  }
}

TEST(CQCTimeBar, ShrinksWithTheCountdownAndNeverLeavesItsRange) {
  EXPECT_FLOAT_EQ(CQCProgressBar::Fraction(3000, 3000), 1);
  EXPECT_FLOAT_EQ(CQCProgressBar::Fraction(1500, 3000), 0.5f);
  EXPECT_FLOAT_EQ(CQCProgressBar::Fraction(-1, 3000), 0) << "after a time-out";
  EXPECT_FLOAT_EQ(CQCProgressBar::Fraction(1000, 0), 0) << "no countdown started yet";
}

}  // namespace
}  // namespace lc
