/*
 * Exposes a text's fields to reflection. The string goes through a setter that counts changes,
 * while the other fields are bound directly and leave version_ as it was.
 */
#include "engine/ui/text.h"

namespace lc {

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Property("text", &Text::textField, &Text::SetTextField, "UTF-8");
  t.Field("fontSize", &Text::fontSize, "canvas units, > 0");
  t.Field("fontStyle", &Text::fontStyle, "Normal or Bold");
  t.Field("alignment", &Text::alignment, "UpperLeft ... LowerRight");
  t.Field("horizontalOverflow", &Text::horizontalOverflow, "Wrap or Overflow");
  t.Field("lineSpacing", &Text::lineSpacing, "multiple of the font's line height");
  t.Field("richText", &Text::richText, "<b>, <color=#rrggbb>, <size=n>");
  t.Field("bestFit", &Text::bestFit, "shrink from fontSize down to minSize to fit the rect");
  t.Field("minSize", &Text::minSize, "canvas units, best fit only");
}

void Text::SetText(std::string_view text) {
  // Assigning an equal string leaves the version alone, so a cache that compares versions stays
  // valid.
  if (text == text_) return;
  text_.assign(text);
  ++version_;
}

}  // namespace lc
