/*
 * Turns a string into positioned glyph quads. Layout parses the markup once, then runs BreakLines
 * for each size that best fit tries and once more for the size it settles on, and walks the
 * resulting lines to emit quads. Sizes become whole pixels for the atlas, and its metrics are
 * divided by pixelsPerUnit to get back to rect units. chars_ and lines_ are scratch storage reused
 * between calls, so one layouter handles one text at a time.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/texture_atlas.h"

namespace lc::ui {

TextLayouter::TextLayouter(TextureAtlas& atlas) : atlas_(atlas) {
  chars_.reserve(1024);
  lines_.reserve(64);
}

TextLayouter::CharMetrics TextLayouter::Measure(const StyledChar& c, float scale, float k) {
  CharMetrics m;
  const FontStyle style = c.bold ? FontStyle::Bold : FontStyle::Normal;
  // Rounded to a whole pixel and never below 1: size 14 at scale 1 and k 1.5 asks for 21 pixels,
  // and an advance of 12 pixels then comes back as 8 units.
  m.pixelSize = std::max(1, static_cast<int>(std::lround(c.size * scale * k)));
  const FontMetrics& fm = atlas_.Metrics(style, m.pixelSize);
  m.lineSkip = float(fm.lineSkip) / k;
  m.ascent = float(fm.ascent) / k;
  // A newline is measured for its line height alone, so no glyph is requested for it.
  if (c.codepoint != '\n')
    m.advance = float(atlas_.Get(style, m.pixelSize, c.codepoint).advance) / k;
  return m;
}

void TextLayouter::BreakLines(const TextLayoutInput& in, float scale, float& height, float& width) {
  lines_.clear();
  const float k = in.pixelsPerUnit;
  const bool wrap = in.wrap == HorizontalWrap::Wrap;
  const auto n = static_cast<std::uint32_t>(chars_.size());
  Line cur;
  std::uint32_t lastSpace = n;  // none
  float widthBeforeSpace = 0;
  auto include = [&](Line& line, const CharMetrics& m) {
    line.width += m.advance;
    line.height = std::max(line.height, m.lineSkip);
    line.ascent = std::max(line.ascent, m.ascent);
  };
  auto finish = [&](Line line, std::uint32_t end) {
    line.end = end;
    if (line.height == 0) {  // an empty line takes the base size's height
      StyledChar base;
      base.size = in.fontSize;
      base.bold = in.fontStyle == FontStyle::Bold;
      base.codepoint = '\n';
      const CharMetrics m = Measure(base, scale, k);
      line.height = m.lineSkip;
      line.ascent = m.ascent;
    }
    lines_.push_back(line);
  };
  for (std::uint32_t i = 0; i < n; ++i) {
    const StyledChar& c = chars_[i];
    if (c.codepoint == '\n') {
      finish(cur, i);
      cur = Line{i + 1};
      lastSpace = n;
      continue;
    }
    const CharMetrics m = Measure(c, scale, k);
    // A line takes at least one character even in a rect narrower than it, so the loop keeps
    // moving. The small tolerance absorbs float rounding in the summed widths.
    if (wrap && i > cur.first && cur.width + m.advance > in.rect.width + 1e-3f) {
      std::uint32_t next = i;
      Line done = cur;
      // The line ends before the space, which lands on neither line. With advances of 10 and a
      // width of 40, "ab cd" overflows at d: the first line keeps width 20, and the next starts at
      // c.
      if (lastSpace < n && lastSpace >= cur.first) {
        done.width = widthBeforeSpace;
        finish(done, lastSpace);
        next = lastSpace + 1;
      } else {
        finish(done, i);
      }
      cur = Line{next};
      // The characters after the break were counted on the old line, so they are measured again
      // for the new one; the current character is added below.
      for (std::uint32_t j = next; j < i; ++j) include(cur, Measure(chars_[j], scale, k));
      lastSpace = n;
    }
    if (c.codepoint == ' ') {
      lastSpace = i;
      widthBeforeSpace = cur.width;
    }
    include(cur, m);
  }
  // Runs even with no characters left, so an empty text or a trailing newline still yields a line
  // with a height.
  finish(cur, n);
  height = 0;
  width = 0;
  for (const Line& l : lines_) {
    height += l.height * in.lineSpacing;
    width = std::max(width, l.width);
  }
}

void TextLayouter::Layout(const TextLayoutInput& in, std::vector<GlyphQuad>& out) {
  const float k = in.pixelsPerUnit > 0 ? in.pixelsPerUnit : 1;
  TextLayoutInput input = in;
  input.pixelsPerUnit = k;
  ParseMarkup(in.text, in.richText, in.fontStyle == FontStyle::Bold, in.fontSize, chars_);
  float scale = 1, height = 0, width = 0;
  if (in.bestFit && in.fontSize > 0) {
    // The largest whole size in [minSize, fontSize] whose block fits the rect.
    int lo = std::max(1, static_cast<int>(in.minSize));
    int hi = std::max(lo, static_cast<int>(in.fontSize));
    // Stays at the lower bound when no size fits. The halving search relies on a smaller size
    // fitting whenever a larger one does.
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      // The scale multiplies <size=n> runs as well, so they shrink in proportion to the base size.
      BreakLines(input, float(mid) / in.fontSize, height, width);
      if (height <= in.rect.height + 1e-3f && width <= in.rect.width + 1e-3f) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    scale = float(best) / in.fontSize;
  }
  // lines_ holds the last size tried, which need not be the best one, so the lines are broken
  // again.
  BreakLines(input, scale, height, width);
  lastSize_ = in.fontSize * scale;

  // Relies on TextAnchor listing its values row by row: MiddleRight is 5, giving column 2 and row
  // 1.
  const int column = static_cast<int>(in.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(in.alignment) / 3;     // upper, middle, lower
  const Rect& r = in.rect;
  // The y axis points up, so this is the block's upper edge. In a rect at y 0 with height 100, a
  // block of 40 starts at 100, 70 or 40.
  float top = row == 0   ? r.y + r.height
              : row == 1 ? r.y + (r.height + height) * 0.5f
                         : r.y + height;
  for (const Line& line : lines_) {
    const float baseline = top - line.ascent;
    float pen = column == 0   ? r.x
                : column == 1 ? r.x + (r.width - line.width) * 0.5f
                              : r.x + r.width - line.width;
    for (std::uint32_t i = line.first; i < line.end; ++i) {
      const StyledChar& c = chars_[i];
      const CharMetrics m = Measure(c, scale, k);
      const Glyph& g =
          atlas_.Get(c.bold ? FontStyle::Bold : FontStyle::Normal, m.pixelSize, c.codepoint);
      // Blanks and glyphs the atlas had no room for emit no quad, but the pen still moves on by
      // their advance.
      if (g.width > 0) {
        GlyphQuad q;
        // The cell's top sits at the character's own ascent above the shared baseline, so mixed
        // sizes line up at the bottom of their letters.
        q.max = {pen + float(g.width) / k, baseline + m.ascent};
        q.min = {pen, q.max.y - float(g.height) / k};
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        // A colour tag replaces the RGB but its alpha is multiplied by the text's, so fading the
        // text fades tagged parts too: 0.5 and 0.5 give 0.25.
        q.color = c.hasColor ? Vec4(Vec3(c.color), c.color.a * in.color.a) : in.color;
        out.push_back(q);
      }
      pen += m.advance;
    }
    top -= line.height * in.lineSpacing;
  }
}

}  // namespace lc::ui
