#pragma once
// Splits a UTF-8 text into characters with their style: the inline tags <b>, <color=#rrggbb>
// (or #rrggbbaa) and <size=n> (canvas units) with their closing tags. A tag that is not one of
// these, or is malformed, stays in the text as it stands. Invalid UTF-8 becomes U+FFFD.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace lc::ui {

struct StyledChar {
  std::uint32_t codepoint = 0;
  bool bold = false;
  bool hasColor = false;
  Vec4 color{1};   // when hasColor
  float size = 0;  // canvas units
};

// Appends to `out` (cleared first). `richText` false takes every character literally.
void ParseMarkup(std::string_view text, bool richText, bool bold, float size,
                 std::vector<StyledChar>& out);

}  // namespace lc::ui
