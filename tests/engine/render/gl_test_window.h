#pragma once
// A hidden window with the GL backend for tests that look at pixels. Without a display the
// offscreen video driver (EGL, software rendering) is used.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/window_runner.h"
#include "tests/engine/render/render_test_world.h"

#include "engine/ui/ui_components.h"

namespace lc::test {

struct Rgb {
  int r, g, b;
  int Brightness() const { return r + g + b; }
};

class GlWindowTest : public RenderWorldTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    RenderWorldTest::SetUp();
    RegisterUiComponents();  // the showcase holds a canvas too
    render_ = std::make_unique<RenderSystem>(world());
    window_ = std::make_unique<WindowRunner>(world(), *render_);
  }
  void TearDown() override {
    window_.reset();
    render_.reset();
    RenderWorldTest::TearDown();
  }
  // Opens a hidden window of exactly width × height pixels that keeps its last frame readable.
  void Open(int width = 540, int height = 960, float renderScale = 1) {
    WindowOptions o;
    o.renderScale = renderScale;
    o.portraitWidth = width;
    o.portraitHeight = height;
    o.fitToDisplay = false;
    o.hidden = true;
    o.vsync = false;
    o.fixedDeltaTime = 1.0f / 60;
    o.presentLate = true;
    o.imagesDir = LC_SOURCE_DIR "/content/images";
    std::string error;
    ASSERT_TRUE(window_->Open(o, error)) << error;
  }
  // Runs a frame and reads what it drew.
  void Frame() {
    window_->StepFrame();
    pixels_ = ReadFramebuffer(Screen::Current().width, Screen::Current().height);
  }
  Rgb Pixel(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(Screen::Current().width) +
         static_cast<std::size_t>(x)) *
        3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  Rgb PixelAt(const Vec3& world) const {
    const Vec3 s = Camera::main()->WorldToScreenPoint(world);
    return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<WindowRunner> window_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace lc::test
