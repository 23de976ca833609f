#pragma once
// A text on a canvas: DejaVu Sans (regular or bold), a size in canvas units, an alignment inside
// its rect, word wrap, optional best fit, and a few inline tags when `richText` is on:
// <b>bold</b>, <color=#rrggbb>...</color> (or #rrggbbaa), <size=n>...</size>. An unknown or
// malformed tag is shown as it stands.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace lc {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array<std::string_view, 9> names{
      "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

enum class FontStyle { Normal, Bold };
template <>
struct EnumNames<FontStyle> {
  static constexpr std::array<std::string_view, 2> names{"Normal", "Bold"};
};

// What happens to a line wider than the rect: it wraps at spaces, or runs past the edge.
enum class HorizontalWrap { Wrap, Overflow };
template <>
struct EnumNames<HorizontalWrap> {
  static constexpr std::array<std::string_view, 2> names{"Wrap", "Overflow"};
};

class Text : public Graphic {
 public:
  static void Reflect(TypeBuilder<Text>& t);

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  // Moves on every change of the text, so a drawing cache can tell it is stale.
  std::uint32_t version() const { return version_; }

  int fontSize = 14;  // canvas units (pixels at a scale factor of 1)
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  float lineSpacing = 1;
  bool richText = true;
  // Shrinks the size (from fontSize down to minSize) until the text fits its rect.
  bool bestFit = false;
  int minSize = 10;

 private:
  void SetTextField(std::string text) { SetText(text); }
  std::string textField() const { return text_; }
  std::string text_;
  std::uint32_t version_ = 0;
};

}  // namespace lc
