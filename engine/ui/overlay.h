#pragma once
// The immediate-mode overlay: components draw rectangles, textures and texts over everything
// (the canvases included) from Behaviour::OnOverlay, in screen pixels with the origin at the
// bottom left. Each call is drawn at once when a drawing backend is attached (the window
// runner's CanvasRenderSystem); the calls of the current frame are also kept, so headless runs
// and tests can see what was drawn.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace lc {
class Sprite;
}

namespace lc::ui {

struct OverlayTextStyle {
  int fontSize = 14;  // pixels
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
};

struct OverlayCommand {
  enum class Kind { Rect, Texture, Text };
  Kind kind = Kind::Rect;
  Rect rect;
  Vec4 color{1};
  const Sprite* sprite = nullptr;  // Texture: null draws white; valid for the frame only
  std::uint32_t textOffset = 0;    // Text: into the frame's text buffer (see text())
  std::uint32_t textLength = 0;
  OverlayTextStyle style;
  int depth = 0;  // the depth set when it was drawn; kept for callers that order by it
};

class Overlay {
 public:
  class Backend {
   public:
    virtual ~Backend() = default;
    virtual void Draw(const Overlay& overlay, const OverlayCommand& command) = 0;
  };

  Overlay();
  // The overlay of the current UiSystem.
  static Overlay& Current();

  void DrawRect(const Rect& rect, const Vec4& color);
  void DrawTexture(const Rect& rect, const Sprite* sprite, const Vec4& color);
  void DrawText(const Rect& rect, std::string_view text, const OverlayTextStyle& style,
                const Vec4& color);
  // Recorded with each later call (lower is nearer the viewer, as designers expect).
  void SetDepth(int depth) { depth_ = depth; }
  int depth() const { return depth_; }

  const std::vector<OverlayCommand>& commands() const { return commands_; }
  std::string_view text(const OverlayCommand& c) const {
    return std::string_view(text_).substr(c.textOffset, c.textLength);
  }

  void SetBackend(Backend* backend) { backend_ = backend; }
  // Forgets the previous frame's calls (UiSystem, at the start of each frame).
  void BeginFrame();

 private:
  void Add(const OverlayCommand& c);
  std::vector<OverlayCommand> commands_;
  std::string text_;
  Backend* backend_ = nullptr;
  int depth_ = 0;
};

}  // namespace lc::ui
