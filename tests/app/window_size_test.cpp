// The --window-size option's text.
#include <gtest/gtest.h>

#include <string>

#include "app/window_size.h"

namespace {

TEST(WindowSizeTest, ReadsPortraitSizesAndRefusesEverythingElseWithAReason) {
  struct Case {
    const char* text;
    int width, height;    // 0: refused
    const char* because;  // part of the message when refused
  };
  const Case cases[] = {
      {"1080x1920", 1080, 1920, ""},
      {"540X960", 540, 960, ""},
      {"64x64", 64, 64, ""},
      {"8192x8192", 8192, 8192, ""},
      {"1920x1080", 0, 0, "landscape"},
      {"63x960", 0, 0, "from 64 to 8192"},
      {"540x8193", 0, 0, "from 64 to 8192"},
      {"0x0", 0, 0, "from 64 to 8192"},
      {"99999999999x960", 0, 0, "not a size"},
      {"-540x960", 0, 0, "not a size"},
      {"+540x960", 0, 0, "not a size"},
      {"540 x 960", 0, 0, "not a size"},
      {"540x", 0, 0, "not a size"},
      {"x960", 0, 0, "not a size"},
      {"540", 0, 0, "not a size"},
      {"540x960x2", 0, 0, "not a size"},
      {"", 0, 0, "not a size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    lc::WindowSize size{7, 7};
    std::string error;
    const bool ok = lc::ParseWindowSize(c.text, size, error);
    EXPECT_EQ(ok, c.width > 0) << error;
    if (ok) {
      EXPECT_EQ(size.width, c.width);
      EXPECT_EQ(size.height, c.height);
    } else {
      EXPECT_NE(error.find(c.because), std::string::npos) << error;
      EXPECT_EQ(size.width, 7) << "a refused size changes nothing";
    }
  }
}

}  // namespace
