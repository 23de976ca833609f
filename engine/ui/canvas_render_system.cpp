#include "engine/ui/canvas_render_system.h"

#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/image.h"
#include "engine/ui/image_geometry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/texture_atlas.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_system.h"

namespace lc {

namespace {

// Where a sprite's pixels are on the GPU: a region of the atlas (id 0), valid while the atlas
// keeps its generation, or a texture of its own, freed with the sprite while the UI's GL
// objects still exist.
struct SpriteTexture final : Sprite::GpuTexture {
  GLuint id = 0;
  ui::AtlasRegion region;
  std::uint32_t generation = 0;
  std::weak_ptr<int> context;
  ~SpriteTexture() override {
    if (id && !context.expired()) glDeleteTextures(1, &id);
  }
};

struct TextureRef {
  GLuint texture = 0;
  Vec2 uvMin{0}, uvMax{1};
};

GLuint MakeTexture(int w, int h, const void* pixels) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

Vec2 ToWorld(const Mat4& m, Vec2 p) {
  return Vec2(m * Vec4(p.x, p.y, 0, 1));
}

}  // namespace

struct CanvasRenderSystem::Impl final : ui::Overlay::Backend {
  explicit Impl(UiSystem& u) : ui(u), layouter(atlas) { glyphs.reserve(4096); }
  ~Impl() override {
    ui.overlay().SetBackend(nullptr);
    alive.reset();  // sprite textures outliving us must not touch GL
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
  }

  bool Init(const Options& options) {
    if (!batch.Init(error)) return false;
    if (!atlas.Open(options.fontFolder / options.regularFont, options.fontFolder / options.boldFont,
                    error))
      return false;
    atlasTexture =
        MakeTexture(ui::TextureAtlas::kSize, ui::TextureAtlas::kSize, atlas.pixels().data());
    atlas.MarkClean();
    ui.overlay().SetBackend(this);
    return true;
  }

  TextureRef TextureOf(const Sprite* sprite) {
    const TextureRef white{atlasTexture, atlas.whiteUv(), atlas.whiteUv()};
    if (!sprite) return white;
    auto* t = dynamic_cast<SpriteTexture*>(sprite->gpuTexture());
    if (!t) {
      auto made = std::make_unique<SpriteTexture>();
      made->context = alive;
      t = made.get();
      sprite->SetGpuTexture(std::move(made));
    }
    if (t->id) return {t->id, Vec2(0), Vec2(1)};
    if (t->generation == atlas.generation())
      return {atlasTexture, t->region.uvMin, t->region.uvMax};
    if (atlas.AddImage(sprite->width(), sprite->height(), sprite->pixels().data(), t->region)) {
      t->generation = atlas.generation();
      UploadAtlas();
      return {atlasTexture, t->region.uvMin, t->region.uvMax};
    }
    if (atlas.full()) return white;  // this frame only: the atlas is rebuilt before the next
    t->id = MakeTexture(sprite->width(), sprite->height(), sprite->pixels().data());
    return {t->id, Vec2(0), Vec2(1)};
  }

  void UploadAtlas() {
    if (!atlas.dirty()) return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const int y = atlas.dirtyMin();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, ui::TextureAtlas::kSize, atlas.dirtyMax() - y, GL_RGBA,
                    GL_UNSIGNED_BYTE,
                    &atlas.pixels()[static_cast<std::size_t>(y) * ui::TextureAtlas::kSize * 4]);
    atlas.MarkClean();
  }

  void DrawImage(const Image& image, float alpha, const Mat4& toWorld, const ui::Rect& rect) {
    Vec4 color = glm::min(image.color * image.tint, Vec4(1));
    color.a *= alpha;
    if (color.a <= 0) return;
    const Sprite* sprite = image.spriteOrNull();
    ui::BuildImageMesh(image, rect,
                       sprite ? Vec2(float(sprite->width()), float(sprite->height())) : Vec2(0),
                       mesh);
    if (mesh.indexCount == 0) return;
    const std::uint32_t packed = ui::PackColor(color);
    const TextureRef tex = TextureOf(sprite);
    ui::UiVertex v[8];
    for (int i = 0; i < mesh.vertexCount; ++i) {
      const auto& m = mesh.vertices[static_cast<std::size_t>(i)];
      v[i] = {ToWorld(toWorld, m.position), tex.uvMin + m.uv * (tex.uvMax - tex.uvMin), packed};
    }
    batch.SetTexture(tex.texture);
    batch.Add(v, mesh.vertexCount, mesh.indices.data(), mesh.indexCount);
  }

  void DrawGlyphs(const ui::TextLayoutInput& in, const Mat4& toWorld, float alpha) {
    glyphs.clear();
    layouter.Layout(in, glyphs);
    if (glyphs.empty()) return;
    UploadAtlas();
    batch.SetTexture(atlasTexture);
    for (const ui::GlyphQuad& q : glyphs) {
      Vec4 color = q.color;
      color.a *= alpha;
      const Vec2 corners[4] = {ToWorld(toWorld, q.min), ToWorld(toWorld, {q.min.x, q.max.y}),
                               ToWorld(toWorld, q.max), ToWorld(toWorld, {q.max.x, q.min.y})};
      batch.AddQuad(corners, q.uvMin, q.uvMax, ui::PackColor(color));
    }
  }

  void DrawText(const Text& text, float alpha, const Mat4& toWorld, const ui::Rect& rect) {
    if (text.text().empty() || text.color.a * alpha <= 0) return;
    ui::TextLayoutInput in;
    in.text = text.text();
    in.richText = text.richText;
    in.fontSize = float(text.fontSize);
    in.fontStyle = text.fontStyle;
    in.alignment = text.alignment;
    in.wrap = text.horizontalOverflow;
    in.lineSpacing = text.lineSpacing;
    in.bestFit = text.bestFit;
    in.minSize = float(text.minSize);
    in.color = glm::min(text.color * text.tint, Vec4(1));
    in.rect = rect;
    in.pixelsPerUnit = glm::length(Vec3(toWorld[0]));
    DrawGlyphs(in, toWorld, alpha);
  }

  void DrawCanvases() {
    ui.LayoutNow();  // LateUpdate may have moved things since the frame's layout
    if (atlas.full()) atlas.Reset();
    UploadAtlas();
    const Screen& screen = Screen::Current();
    batch.ResetStats();
    batch.Begin(screen.width, screen.height);
    for (Canvas* canvas : ui.rootCanvases()) {
      ui::ForEachGraphic(*canvas, [&](Graphic& g, const GroupState& state) {
        const RectTransform* rt = g.rectTransform();
        if (!rt) return;
        const Mat4 toWorld = g.transform().localToWorldMatrix();
        if (const auto* image = dynamic_cast<const Image*>(&g)) {
          DrawImage(*image, state.alpha, toWorld, rt->rect());
        } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
          DrawText(*text, state.alpha, toWorld, rt->rect());
        }
      });
    }
    batch.Flush();
    drawCalls = batch.drawCalls();
    triangles = batch.triangles();
  }

  void Draw(const ui::Overlay& overlay, const ui::OverlayCommand& c) override {
    const Screen& screen = Screen::Current();
    batch.Begin(screen.width, screen.height);
    const Mat4 identity(1);
    switch (c.kind) {
      case ui::OverlayCommand::Kind::Rect:
      case ui::OverlayCommand::Kind::Texture: {
        const Vec2 corners[4] = {c.rect.min(),
                                 {c.rect.x, c.rect.y + c.rect.height},
                                 c.rect.max(),
                                 {c.rect.x + c.rect.width, c.rect.y}};
        const TextureRef tex =
            TextureOf(c.kind == ui::OverlayCommand::Kind::Texture ? c.sprite : nullptr);
        batch.SetTexture(tex.texture);
        batch.AddQuad(corners, tex.uvMin, tex.uvMax, ui::PackColor(c.color));
        break;
      }
      case ui::OverlayCommand::Kind::Text: {
        ui::TextLayoutInput in;
        in.text = overlay.text(c);
        in.richText = c.style.richText;
        in.fontSize = float(c.style.fontSize);
        in.fontStyle = c.style.fontStyle;
        in.alignment = c.style.alignment;
        in.color = c.color;
        in.rect = c.rect;
        DrawGlyphs(in, identity, 1);
        break;
      }
    }
    batch.Flush();
  }

  UiSystem& ui;
  std::string error;
  bool ok = false;
  ui::UiBatch batch;
  ui::TextureAtlas atlas;
  ui::TextLayouter layouter;
  ui::ImageMesh mesh;
  GLuint atlasTexture = 0;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  std::vector<ui::GlyphQuad> glyphs;
  int drawCalls = 0, triangles = 0;
};

CanvasRenderSystem::CanvasRenderSystem(UiSystem& ui) : CanvasRenderSystem(ui, Options{}) {}

CanvasRenderSystem::CanvasRenderSystem(UiSystem& ui, Options options)
    : impl_(std::make_unique<Impl>(ui)) {
  impl_->ok = impl_->Init(options);
}

CanvasRenderSystem::~CanvasRenderSystem() {
  if (World* world = World::CurrentOrNull()) world->RemoveSystem(*this);
}

bool CanvasRenderSystem::ok() const {
  return impl_->ok;
}

const std::string& CanvasRenderSystem::error() const {
  return impl_->error;
}

void CanvasRenderSystem::OnDraw() {
  if (impl_->ok) impl_->DrawCanvases();
}

int CanvasRenderSystem::drawCalls() const {
  return impl_->drawCalls;
}

int CanvasRenderSystem::triangles() const {
  return impl_->triangles;
}

}  // namespace lc
