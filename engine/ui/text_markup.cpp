/*
 * Walks the bytes once, turning each into part of a tag or of a styled character. ApplyTag changes
 * the open styles only when it accepts a tag; otherwise the '<' is decoded like ordinary text and
 * scanning goes on right behind it. Each character copies the innermost open styles, so the output
 * needs no reference to the tags.
 */
#include "engine/ui/text_markup.h"

#include <array>
#include <charconv>

namespace lc::ui {

namespace {

// Moves `i` past a whole sequence, or by a single byte on an error, so the caller makes progress
// on broken input and can pick up at the next valid byte.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
  if (extra < 0) return ++i, 0xFFFD;
  if (i + static_cast<std::size_t>(extra) >= s.size()) return ++i, 0xFFFD;  // cut short
  // Keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask 0x0F, so cp
  // goes 2, 130, 8364, which is U+20AC.
  std::uint32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return ++i, 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

bool ParseHex(std::string_view hex, Vec4& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Alpha starts at 1 and keeps that value for the six-digit form.
  std::array<float, 4> c{1, 1, 1, 1};
  for (std::size_t k = 0; k < hex.size() / 2; ++k) {
    unsigned v = 0;
    const char* first = hex.data() + 2 * k;
    auto [p, ec] = std::from_chars(first, first + 2, v, 16);
    // The end check refuses a pair such as "1g", where parsing stops after one digit.
    if (ec != std::errc() || p != first + 2) return false;
    c[k] = float(v) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Each kind of tag has its own stack, so <b> and <color> may close in either order.
struct Styles {
  static constexpr int kDepth = 8;
  int boldDepth = 0;
  std::array<Vec4, kDepth> colors{};
  int colorDepth = 0;
  std::array<float, kDepth> sizes{};
  int sizeDepth = 0;
};

// Applies the tag `body` (between < and >); false when it is not a tag we know.
bool ApplyTag(std::string_view body, Styles& s) {
  if (body == "b") return ++s.boldDepth, true;
  // A closing tag with nothing open is refused and therefore shows as text.
  if (body == "/b") return s.boldDepth > 0 ? (--s.boldDepth, true) : false;
  if (body == "/color") return s.colorDepth > 0 ? (--s.colorDepth, true) : false;
  if (body == "/size") return s.sizeDepth > 0 ? (--s.sizeDepth, true) : false;
  if (body.starts_with("color=#")) {
    Vec4 c;
    // A ninth nested colour is refused, which keeps the index inside the array.
    if (s.colorDepth == Styles::kDepth || !ParseHex(body.substr(7), c)) return false;
    s.colors[static_cast<std::size_t>(s.colorDepth++)] = c;
    return true;
  }
  if (body.starts_with("size=")) {
    const std::string_view n = body.substr(5);
    int v = 0;
    auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
    // The number must fill the rest of the tag and be positive, so "size=12px" and "size=0" are
    // refused.
    if (ec != std::errc() || p != n.data() + n.size() || v <= 0 || s.sizeDepth == Styles::kDepth)
      return false;
    s.sizes[static_cast<std::size_t>(s.sizeDepth++)] = float(v);
    return true;
  }
  return false;
}

}  // namespace

void ParseMarkup(std::string_view text, bool richText, bool bold, float size,
                 std::vector<StyledChar>& out) {
  out.clear();
  Styles s;
  std::size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<') {
      // The nearest '>' may belong to a later tag: in "1 < 2 <b>" the first body is " 2 <b", which
      // is refused, and <b> is recognized when the scan reaches it.
      const std::size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1), s)) {
        i = close + 1;
        continue;
      }
    }
    StyledChar c;
    c.codepoint = DecodeUtf8(text, i);
    c.bold = bold || s.boldDepth > 0;
    c.hasColor = s.colorDepth > 0;
    if (c.hasColor) c.color = s.colors[static_cast<std::size_t>(s.colorDepth - 1)];
    c.size = s.sizeDepth > 0 ? s.sizes[static_cast<std::size_t>(s.sizeDepth - 1)] : size;
    out.push_back(c);
  }
}

}  // namespace lc::ui
