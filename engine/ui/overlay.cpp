/*
 * Records each draw call as a command and passes it straight to the backend, if one is attached.
 * The Draw methods fill in a command and hand it to Add, which stamps the current depth;
 * BeginFrame drops commands and text together, since text commands hold offsets into the shared
 * buffer.
 */
#include "engine/ui/overlay.h"

#include "engine/ui/ui_system.h"

namespace lc::ui {

Overlay::Overlay() {
  commands_.reserve(256);
  text_.reserve(8192);
}

Overlay& Overlay::Current() {
  return UiSystem::Current().overlay();
}

void Overlay::BeginFrame() {
  commands_.clear();
  text_.clear();
  depth_ = 0;
}

void Overlay::Add(const OverlayCommand& c) {
  commands_.push_back(c);
  commands_.back().depth = depth_;
  if (backend_) backend_->Draw(*this, commands_.back());
}

void Overlay::DrawRect(const Rect& rect, const Vec4& color) {
  OverlayCommand c;
  c.kind = OverlayCommand::Kind::Rect;
  c.rect = rect;
  c.color = color;
  Add(c);
}

void Overlay::DrawTexture(const Rect& rect, const Sprite* sprite, const Vec4& color) {
  OverlayCommand c;
  c.kind = OverlayCommand::Kind::Texture;
  c.rect = rect;
  c.color = color;
  c.sprite = sprite;
  Add(c);
}

void Overlay::DrawText(const Rect& rect, std::string_view text, const OverlayTextStyle& style,
                       const Vec4& color) {
  OverlayCommand c;
  c.kind = OverlayCommand::Kind::Text;
  c.rect = rect;
  c.color = color;
  c.style = style;
  c.textOffset = static_cast<std::uint32_t>(text_.size());
  c.textLength = static_cast<std::uint32_t>(text.size());
  // Appended before Add, because the backend may read the text through its offset during Draw.
  text_.append(text);
  Add(c);
}

}  // namespace lc::ui
