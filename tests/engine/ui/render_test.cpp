// Draws a canvas into an offscreen GL context (SDL's offscreen video driver, no display needed)
// and reads pixels back. Writes canvas_render.png beside the test for a look.
#include <cstdlib>
#include <vector>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "engine/ui/canvas_render_system.h"
#include "engine/ui/overlay.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace lc::test {
namespace {

constexpr int kW = 270, kH = 480;  // half the reference: half a pixel per unit

class FadeProbe : public Behaviour {
 public:
  void OnOverlay() override {
    ui::Overlay::Current().DrawRect({0, 0, float(kW), 60}, {0, 0, 1, 0.5f});
  }
};

class GlContext {
 public:
  GlContext() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("ui", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
  }
  ~GlContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  bool ok() const { return context_ != nullptr; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

struct Rgba {
  int r, g, b, a;
};

class RenderFixture : public UiFixture {
 protected:
  Rgba At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  void ReadBack() {
    pixels.assign(static_cast<std::size_t>(kW) * kH * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);  // GL rows are bottom-up
    stbi_write_png("canvas_render.png", kW, kH, 4, pixels.data(), kW * 4);
  }
  GlContext gl;
  std::vector<unsigned char> pixels;
};

TEST_F(RenderFixture, ImageSpriteFillTextAndOverlayLandOnTheirPixels) {
  ASSERT_TRUE(gl.ok()) << SDL_GetError();
  SetScreen(kW, kH);
  ComponentRegistry::Instance().Register<FadeProbe, Behaviour>("FadeProbe");
  CanvasRenderSystem canvases(ui);
  ASSERT_TRUE(canvases.ok()) << canvases.error();
  world.AddSystem(canvases);

  GameObject& canvas = MakeCanvas();
  // A red block in the bottom-left quarter (units: 540 × 960 canvas).
  Image& red = MakeElement(canvas, "Red", {{0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}})
                   .gameObject()
                   .AddComponent<Image>();
  red.color = {1, 0, 0, 1};
  // A two-colour sprite (left green, right yellow) filled halfway from the left, top right.
  std::vector<std::uint8_t> px{0, 255, 0, 255, 255, 255, 0, 255};
  Image& bar = MakeElement(canvas, "Bar", {{0.5f, 0.5f}, {1, 0.75f}, {0, 0}, {0, 0}, {0, 0}})
                   .gameObject()
                   .AddComponent<Image>();
  bar.SetSprite(std::make_shared<Sprite>("two", 2, 1, px));
  bar.fillAmount = 0.5f;
  // Large white bold text centred in the top quarter.
  Text& text = MakeElement(canvas, "Label", {{0, 0.75f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                   .gameObject()
                   .AddComponent<Text>();
  text.SetText("<b>HUD</b> <color=#00ffff>42</color>");
  text.fontSize = 96;
  text.alignment = TextAnchor::MiddleCenter;
  world.CreateObject("Fade").AddComponent<FadeProbe>();

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Frame();
  world.DrawOverlays();
  ReadBack();

  const Rgba redPixel = At(60, 150);
  EXPECT_EQ(redPixel.r, 255);
  EXPECT_EQ(redPixel.g, 0);
  EXPECT_EQ(redPixel.a, 255);
  // The overlay's half-transparent blue over the red block, and over black.
  const Rgba faded = At(60, 30);
  EXPECT_NEAR(faded.r, 128, 2);
  EXPECT_NEAR(faded.b, 128, 2);
  EXPECT_EQ(faded.a, 255);
  EXPECT_NEAR(At(200, 30).b, 128, 2);
  // The bar: its drawn half shows the sprite's left texel... and its right half is empty.
  EXPECT_EQ(At(145, 300).g, 255);
  EXPECT_EQ(At(145, 300).r, 0);
  EXPECT_EQ(At(250, 300).g, 0);
  // Glyphs: bright pixels in the text's band, white and cyan among them, none outside it.
  int white = 0, cyan = 0, elsewhere = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Rgba p = At(x, y);
      const bool lit = p.g > 200 && p.b > 200;
      if (!lit) continue;
      if (y < 360) ++elsewhere;
      if (p.r > 200) ++white;
      if (p.r < 60) ++cyan;
    }
  }
  EXPECT_GT(white, 100);
  EXPECT_GT(cyan, 50);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_GE(canvases.drawCalls(), 1);
}

}  // namespace
}  // namespace lc::test
