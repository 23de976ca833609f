/*
 * Takes UI data through three stages with no window open: a PNG becomes a sprite through the
 * content loader, marked-up text becomes one styled record per character, and a layouter turns
 * text into glyph quads using an atlas. The sprite test swaps the shared content root for a
 * temporary one and puts the old one back at its end. The layout test reuses one input, so each
 * step inherits the fields set before it.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_markup.h"
#include "engine/ui/texture_atlas.h"

namespace lc::ui {
namespace {

TEST(Sprite, LoadsBottomRowFirstAndAMissingOneIsWhiteWithAWarning) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("lc-sprites-" + std::to_string(::getpid()));
  fs::create_directories(root / "sprites");
  // 1×2: red on top, blue below, as a PNG stores it (top row first).
  const unsigned char px[8] = {255, 0, 0, 255, 0, 0, 255, 255};
  stbi_flip_vertically_on_write(0);  // a process-wide switch other tests turn on
  ASSERT_TRUE(stbi_write_png((root / "sprites" / "pair.png").c_str(), 1, 2, 4, px, 4));
  data::Content& content = data::Content::Current();
  const fs::path savedRoot = content.root();
  // The name "pair" resolves to sprites/pair.png under this root, so the root has to be set before
  // the load.
  content.SetRoot(root);
  RegisterSpriteLoader();

  std::string error;
  auto pair = std::dynamic_pointer_cast<const Sprite>(content.Load("sprite", "pair", error));
  ASSERT_TRUE(pair) << error;
  EXPECT_FALSE(pair->placeholder());
  ASSERT_EQ(pair->pixels().size(), 8u);
  // Four bytes a pixel: index 2 is the blue channel of the first pixel and index 4 the red channel
  // of the second, so rows in the wrong order would read 0 at both.
  EXPECT_EQ(pair->pixels()[2], 255);  // bottom row (blue) first
  EXPECT_EQ(pair->pixels()[4], 255);  // then red

  // Taken before the load, so that a warning logged earlier can't satisfy the search below.
  const std::uint64_t since = log::NextIndex();
  auto missing = std::dynamic_pointer_cast<const Sprite>(content.Load("sprite", "nope", error));
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->placeholder());
  EXPECT_EQ(missing->width(), 1);
  bool warned = false;
  for (const log::Line& l : log::Since(since))
    warned = warned ||
             (l.level == log::Level::Warn && l.text.find("sprite \"nope\"") != std::string::npos &&
              l.text.find("not found") != std::string::npos);
  EXPECT_TRUE(warned);
  content.SetRoot(savedRoot);
  fs::remove_all(root);
}

struct MarkupCase {
  const char* text;
  const char* literal;  // the characters that remain, ASCII
  int boldCount;
  int coloredCount;
};

TEST(TextMarkup, KnownTagsStyleAndTheRestStaysAsItStands) {
  const MarkupCase cases[] = {
      {"<b>ab</b>c", "abc", 2, 0},
      {"x<color=#ff000080>yz</color>", "xyz", 0, 2},
      {"<size=30>a</size>b", "ab", 0, 0},
      {"a<i>b</i>", "a<i>b</i>", 0, 0},                        // not a tag we know
      {"<color=red>a</color>", "<color=red>a</color>", 0, 0},  // malformed colour
      {"1 < 2 > 0", "1 < 2 > 0", 0, 0},
      {"</b>x", "</b>x", 0, 0},  // a close without an open
  };
  std::vector<StyledChar> out;
  for (const MarkupCase& c : cases) {
    // Each call replaces what the vector held, which lets the cases share it. 14 is the size a
    // character gets outside a size tag.
    ParseMarkup(c.text, true, false, 14, out);
    std::string literal;
    int bold = 0, colored = 0;
    for (const StyledChar& ch : out) {
      literal += static_cast<char>(ch.codepoint);
      bold += ch.bold;
      colored += ch.hasColor;
    }
    EXPECT_EQ(literal, c.literal) << c.text;
    EXPECT_EQ(bold, c.boldCount) << c.text;
    EXPECT_EQ(colored, c.coloredCount) << c.text;
  }
  ParseMarkup("x<color=#ff000080>y", true, false, 14, out);
  // The last two of the eight hex digits are alpha: 80 is 128, so about 0.502.
  EXPECT_NEAR(out[1].color.a, 128 / 255.0f, 1e-6f);
  ParseMarkup("<size=30>a</size>b", true, false, 14, out);
  EXPECT_EQ(out[0].size, 30);
  EXPECT_EQ(out[1].size, 14);
  // C3 A9 decodes to (3 << 6) | 0x29 = 0xE9. FF can't begin a UTF-8 sequence, so it becomes U+FFFD
  // and counts as one character of its own.
  ParseMarkup("\xC3\xA9\xFF", false, false, 14, out);  // é, then a stray byte
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].codepoint, 0xE9u);
  EXPECT_EQ(out[1].codepoint, 0xFFFDu);
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(atlas.Open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error))
        << error;
  }
  // Distinct line bottoms, top to bottom.
  static std::vector<float> Lines(const std::vector<GlyphQuad>& quads) {
    std::vector<float> tops;
    for (const GlyphQuad& q : quads) {
      bool seen = false;
      // Glyphs on one line differ in height, so an edge within 8 units of a recorded one counts as
      // the same line: 190 and 186 merge, 190 and 167 don't. Line spacing has to stay above 8 for
      // this to work.
      for (float t : tops) seen = seen || std::abs(t - q.max.y) < 8;
      if (!seen) tops.push_back(q.max.y);
    }
    return tops;
  }
  TextureAtlas atlas;
  std::vector<GlyphQuad> quads;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAlignsAndBestFitShrinks) {
  TextLayouter layouter(atlas);
  TextLayoutInput in;
  in.text = "SCORE 1200 KILLS 7";
  in.fontSize = 20;
  in.rect = {0, 0, 120, 200};
  layouter.Layout(in, quads);
  const std::size_t glyphs = quads.size();
  // The text has 18 characters, 3 of them spaces.
  EXPECT_EQ(glyphs, 15u);  // spaces draw nothing
  EXPECT_GE(Lines(quads).size(), 2u);
  for (const GlyphQuad& q : quads) EXPECT_LE(q.max.x, 120.5f);

  // Right and lower alignment: the block hugs the bottom right corner.
  quads.clear();
  in.alignment = TextAnchor::LowerRight;
  // Stays set for the best-fit step too, so there the text can't get narrower by wrapping and has
  // to shrink.
  in.wrap = HorizontalWrap::Overflow;
  in.text = "42";
  layouter.Layout(in, quads);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_NEAR(quads[1].max.x, 120, 3);
  EXPECT_LT(quads[0].min.y, 10);

  // Best fit: a line too long for the rect at 40 shrinks until it fits.
  quads.clear();
  in.text = "A LONG LABEL";
  in.fontSize = 40;
  in.bestFit = true;
  in.minSize = 8;
  in.rect = {0, 0, 100, 30};
  layouter.Layout(in, quads);
  EXPECT_LT(layouter.lastSize(), 40);
  EXPECT_GE(layouter.lastSize(), 8);
  for (const GlyphQuad& q : quads) EXPECT_LE(q.max.x, 101);
}

}  // namespace
}  // namespace lc::ui
