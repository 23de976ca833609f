#pragma once
// One RGBA texture for nearly everything the UI draws, so a whole HUD goes out in one draw
// call: a white block (plain-colour images and rectangles), glyphs rasterized by SDL2_ttf on
// first use (white, with their coverage as alpha), and sprites up to kMaxSpriteSize copied in
// on first use with a one-pixel border of their own edge pixels (no bleeding when filtered).
// When it is full, new entries fail until Reset(); the renderer resets it between frames and
// everything is added again as it is drawn.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace lc::ui {

struct Glyph {
  Vec2 uvMin{0}, uvMax{0};
  int width = 0;  // the cell in pixels (0 for a blank such as a space)
  int height = 0;
  int advance = 0;
};

struct FontMetrics {
  int ascent = 0;    // pixels above the baseline
  int height = 0;    // ascent + descent
  int lineSkip = 0;  // baseline to baseline
};

struct AtlasRegion {
  Vec2 uvMin{0}, uvMax{0};
};

class TextureAtlas {
 public:
  static constexpr int kSize = 2048;
  static constexpr int kMaxPixelSize = 256;   // glyphs
  static constexpr int kMaxSpriteSize = 256;  // larger sprites get a texture of their own

  TextureAtlas();
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // False with `error` set when a font file cannot be opened.
  bool Open(const std::filesystem::path& regular, const std::filesystem::path& bold,
            std::string& error);

  // Sizes are pixels, clamped to [1, kMaxPixelSize]. A glyph that no longer fits keeps its
  // advance but draws nothing.
  const Glyph& Get(FontStyle style, int pixelSize, std::uint32_t codepoint);
  const FontMetrics& Metrics(FontStyle style, int pixelSize);
  // Copies RGBA pixels (bottom row first) in; false when they do not fit.
  bool AddImage(int width, int height, const std::uint8_t* rgba, AtlasRegion& out);
  // A uv inside the white block.
  Vec2 whiteUv() const { return whiteUv_; }

  // Pixels, the bottom row first; rows [dirtyMin, dirtyMax) changed since MarkClean.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  bool dirty() const { return dirtyMin_ < dirtyMax_; }
  int dirtyMin() const { return dirtyMin_; }
  int dirtyMax() const { return dirtyMax_; }
  void MarkClean();
  bool full() const { return full_; }
  // Moves on every Reset, so sprite regions from before it are known to be gone.
  std::uint32_t generation() const { return generation_; }
  void Reset();

 private:
  struct Face;
  Face& FaceOf(FontStyle style);
  static std::uint64_t Key(FontStyle style, int size, std::uint32_t cp) {
    return (std::uint64_t(style) << 56) | (std::uint64_t(size) << 32) | cp;
  }
  bool Place(int w, int h, int& x, int& y);
  void Touch(int y0, int y1);
  std::uint8_t* Row(int y) { return &pixels_[static_cast<std::size_t>(y) * kSize * 4]; }

  std::unique_ptr<Face> regular_, bold_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<std::uint64_t, FontMetrics> metrics_;
  std::vector<std::uint8_t> pixels_;
  Vec2 whiteUv_{0};
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int dirtyMin_ = 0, dirtyMax_ = 0;
  bool full_ = false;
  bool ttfStarted_ = false;
  std::uint32_t generation_ = 1;
};

}  // namespace lc::ui
