/*
 * Packs glyphs, images and a white block into one pixel buffer kept in memory. Place hands out
 * cells along shelves, left to right and from the bottom up; the caller fills its cell and calls
 * Touch to widen the range of changed rows. Get caches its results, including glyphs that found no
 * room, until Reset empties the atlas and moves the generation on. Open must succeed before Get or
 * Metrics, since both dereference the faces.
 */
#include "engine/ui/texture_atlas.h"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/log.h"

namespace lc::ui {

namespace {
constexpr int kWhite = 4;  // the white block's side, in pixels
}

struct TextureAtlas::Face {
  TTF_Font* font = nullptr;
  int size = 0;  // the size the font is set to now
  ~Face() {
    if (font) TTF_CloseFont(font);
  }
  void SetSize(int s) {
    // Both caches call this only on a miss, and the font is resized only if the last miss used
    // another size.
    if (s != size) TTF_SetFontSize(font, s);
    size = s;
  }
};

TextureAtlas::TextureAtlas() : pixels_(static_cast<std::size_t>(kSize) * kSize * 4, 0) {
  glyphs_.reserve(1024);
  Reset();
}

TextureAtlas::~TextureAtlas() {
  // The fonts have to close before TTF_Quit; left to the member destructors, they would close
  // after it.
  regular_.reset();
  bold_.reset();
  if (ttfStarted_) TTF_Quit();  // SDL_ttf counts its users
}

bool TextureAtlas::Open(const std::filesystem::path& regular, const std::filesystem::path& bold,
                        std::string& error) {
  // Opening again does not start the library a second time, so the single TTF_Quit in the
  // destructor balances it.
  if (!ttfStarted_) {
    if (TTF_Init() != 0) return error = std::string("SDL_ttf: ") + TTF_GetError(), false;
    ttfStarted_ = true;
  }
  auto open = [&](const std::filesystem::path& file, std::unique_ptr<Face>& face) {
    face = std::make_unique<Face>();
    face->font = TTF_OpenFont(file.string().c_str(), 16);
    face->size = 16;
    if (!face->font) error = "font " + file.string() + ": " + TTF_GetError();
    return face->font != nullptr;
  };
  // Stops at the first font that fails, so `error` describes that one.
  return open(regular, regular_) && open(bold, bold_);
}

TextureAtlas::Face& TextureAtlas::FaceOf(FontStyle style) {
  return style == FontStyle::Bold ? *bold_ : *regular_;
}

const FontMetrics& TextureAtlas::Metrics(FontStyle style, int size) {
  size = std::clamp(size, 1, kMaxPixelSize);
  const std::uint64_t key = Key(style, size, 0);
  if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  Face& face = FaceOf(style);
  face.SetSize(size);
  FontMetrics m{TTF_FontAscent(face.font), TTF_FontHeight(face.font), TTF_FontLineSkip(face.font)};
  // References into an unordered_map survive later insertions, so callers may hold this one while
  // others are added.
  return metrics_.emplace(key, m).first->second;
}

void TextureAtlas::Touch(int y0, int y1) {
  // A clean range is 0 to 0, so its minimum must not take part or the range would stretch down to
  // row 0. From clean, rows 100 to 120 and then 40 to 60 give 40 to 120.
  dirtyMin_ = dirty() ? std::min(dirtyMin_, y0) : y0;
  dirtyMax_ = std::max(dirtyMax_, y1);
}

bool TextureAtlas::Place(int w, int h, int& x, int& y) {
  // An oversized cell does not set full_, because emptying the atlas would not make it fit.
  if (w > kSize || h > kSize) return false;
  // With shelfX_ at 2040, a cell 20 wide would end at 2060, past 2048, so it opens a shelf above
  // the tallest cell of this one. The extra pixel between cells keeps filtering from mixing
  // neighbours.
  if (shelfX_ + w > kSize) {  // next shelf
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > kSize) {
    if (!full_) log::Warn("the UI texture atlas is full; it is rebuilt after this frame");
    full_ = true;
    return false;
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const Glyph& TextureAtlas::Get(FontStyle style, int size, std::uint32_t cp) {
  size = std::clamp(size, 1, kMaxPixelSize);
  // Taken before cp may be replaced below, so a character the font lacks is cached under its own
  // code.
  const std::uint64_t key = Key(style, size, cp);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Face& face = FaceOf(style);
  face.SetSize(size);
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(face.font, cp, &minx, &maxx, &miny, &maxy, &g.advance) != 0) {
    cp = 0xFFFD;  // not in the font: the replacement character
    TTF_GlyphMetrics32(face.font, cp, &minx, &maxx, &miny, &maxy, &g.advance);
  }
  const bool blank = maxx <= minx || maxy <= miny;
  SDL_Surface* rendered =
      blank ? nullptr : TTF_RenderGlyph32_Blended(face.font, cp, SDL_Color{255, 255, 255, 255});
  // RGBA32 fixes the byte order in memory on any platform, so the alpha is at offset 3 in the copy
  // below.
  SDL_Surface* rgba =
      rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  int x = 0, y = 0;
  if (rgba && Place(rgba->w, rgba->h, x, y)) {
    g.width = rgba->w;
    g.height = rgba->h;
    // The surface's top row goes to the cell's highest row (atlas rows are bottom-up).
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int r = 0; r < rgba->h; ++r) {
      // A surface 20 rows high placed at y 100 puts its row 0 in atlas row 119 and its row 19 in
      // row 100.
      std::uint8_t* dst = Row(y + rgba->h - 1 - r) + x * 4;
      // Steps by pitch because a surface row may be padded beyond its pixels.
      const std::uint8_t* row = src + static_cast<std::ptrdiff_t>(r) * rgba->pitch;
      for (int c = 0; c < rgba->w; ++c) {
        dst[c * 4 + 0] = dst[c * 4 + 1] = dst[c * 4 + 2] = 255;
        dst[c * 4 + 3] = row[c * 4 + 3];
      }
    }
    g.uvMin = {float(x) / kSize, float(y) / kSize};
    g.uvMax = {float(x + rgba->w) / kSize, float(y + rgba->h) / kSize};
    Touch(y, y + rgba->h);
  }
  if (rgba) SDL_FreeSurface(rgba);
  if (rendered) SDL_FreeSurface(rendered);
  return glyphs_.emplace(key, g).first->second;
}

bool TextureAtlas::AddImage(int w, int h, const std::uint8_t* rgba, AtlasRegion& out) {
  if (w <= 0 || h <= 0 || w > kMaxSpriteSize || h > kMaxSpriteSize) return false;
  int x = 0, y = 0;
  // Two extra pixels each way hold the border: a 16 by 16 image takes an 18 by 18 cell, and its
  // uvs cover just the inner 16.
  if (!Place(w + 2, h + 2, x, y)) return false;
  // The border repeats the edge pixels, so filtering at the edge never reads a neighbour.
  for (int r = -1; r <= h; ++r) {
    // Rows -1 and h fall outside the image and are clamped to its first and last row.
    const int sr = std::clamp(r, 0, h - 1);
    std::uint8_t* dst = Row(y + 1 + r) + x * 4;
    const std::uint8_t* src = rgba + static_cast<std::size_t>(sr) * w * 4;
    std::memcpy(dst + 4, src, static_cast<std::size_t>(w) * 4);
    std::memcpy(dst, src, 4);
    std::memcpy(dst + (w + 1) * 4, src + (w - 1) * 4, 4);
  }
  out.uvMin = {float(x + 1) / kSize, float(y + 1) / kSize};
  out.uvMax = {float(x + 1 + w) / kSize, float(y + 1 + h) / kSize};
  Touch(y, y + h + 2);
  return true;
}

void TextureAtlas::MarkClean() {
  dirtyMin_ = dirtyMax_ = 0;
}

// Glyph references and image regions handed out earlier no longer match the pixels after this.
// metrics_ is kept, since font metrics do not depend on what is packed.
void TextureAtlas::Reset() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  full_ = false;
  ++generation_;
  int x = 0, y = 0;
  Place(kWhite, kWhite, x, y);
  for (int r = 0; r < kWhite; ++r) std::memset(Row(y + r) + x * 4, 255, kWhite * 4);
  // The centre of the block, two pixels from each side, so linear filtering there reads nothing
  // but white.
  whiteUv_ = {(x + kWhite * 0.5f) / kSize, (y + kWhite * 0.5f) / kSize};
  // Clearing changed every row, so the whole texture counts as dirty.
  dirtyMin_ = 0;
  dirtyMax_ = kSize;
}

}  // namespace lc::ui
