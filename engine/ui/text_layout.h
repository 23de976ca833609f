#pragma once
// Lays a text out inside a rect: markup, line breaks at spaces (or inside a word longer than
// the line), alignment, line spacing and best fit. The quads come out in the rect's local units;
// glyphs are rasterized at the pixel size the text has on screen (`pixelsPerUnit`), so a scaled
// canvas still draws crisp text.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_markup.h"

namespace lc::ui {

class TextureAtlas;

struct GlyphQuad {
  Vec2 min{0}, max{0};
  Vec2 uvMin{0}, uvMax{0};
  Vec4 color{1};
};

struct TextLayoutInput {
  std::string_view text;
  bool richText = true;
  float fontSize = 14;  // units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrap wrap = HorizontalWrap::Wrap;
  float lineSpacing = 1;
  bool bestFit = false;
  float minSize = 10;
  Vec4 color{1};
  Rect rect;
  float pixelsPerUnit = 1;
};

class TextLayouter {
 public:
  explicit TextLayouter(TextureAtlas& atlas);
  // Appends the text's glyph quads to `out`.
  void Layout(const TextLayoutInput& in, std::vector<GlyphQuad>& out);
  // The size best fit chose in the last Layout (the font size without best fit).
  float lastSize() const { return lastSize_; }

 private:
  struct Line {
    std::uint32_t first = 0, end = 0;
    float width = 0, height = 0, ascent = 0;
  };
  struct CharMetrics {
    int pixelSize = 0;
    float advance = 0, lineSkip = 0, ascent = 0;
  };
  CharMetrics Measure(const StyledChar& c, float scale, float k);
  // Breaks the parsed characters into lines at a size scale; the block's height and width.
  void BreakLines(const TextLayoutInput& in, float scale, float& height, float& width);

  TextureAtlas& atlas_;
  std::vector<StyledChar> chars_;
  std::vector<Line> lines_;
  float lastSize_ = 0;
};

}  // namespace lc::ui
