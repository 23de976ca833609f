// The cost of a HUD of 200 UI elements per frame: laying it out (headless), and laying out and
// drawing it into an offscreen GL context. "allocs/frame" counts the C++ heap allocations made
// by a frame once the HUD is warm: the per-frame path is meant to make none.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"

namespace {
// Both benchmarks read this as a difference around the timed loop, so allocations made during
// setup are left out.
std::atomic<long> g_allocations{0};
}

// Replaces the global allocator for the whole program. Memory taken with plain malloc, as C
// libraries do, is not counted. Relaxed order is enough because the counter guards no other data.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for exhaustion here, while operator new must
  // return a non-null pointer even for size 0; hence the 1.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Has to be replaced together with operator new: that memory comes from malloc and must go back
// through free.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace lc {
namespace {

constexpr int kElements = 200;

// Two canvases; panels of icons, gauges and labels nested three deep, like the match HUD.
void BuildHud(World& world) {
  // Each sprite has one value in all its bytes: 40, 100, 160 and 220 for s = 0 to 3, so the sum
  // still fits a byte.
  std::shared_ptr<const Sprite> sprites[4];
  for (int s = 0; s < 4; ++s) {
    std::vector<std::uint8_t> px(32 * 32 * 4, static_cast<std::uint8_t>(60 * s + 40));
    sprites[s] = std::make_shared<Sprite>("icon" + std::to_string(s), 32, 32, std::move(px));
  }
  // Runs on across panels and canvases: 2 canvases of 10 panels of 10 elements reach kElements
  // exactly. Raising kElements alone adds nothing, as the loop bounds stop at 200.
  int made = 0;
  for (int c = 0; c < 2; ++c) {
    GameObject& canvas = world.CreateObject("Canvas" + std::to_string(c));
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>().sortingOrder = c;
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {540, 960};
    for (int p = 0; made < kElements && p < 10; ++p) {
      GameObject& panel = world.CreateObject("Panel");
      panel.transform().SetParent(&canvas.transform(), false);
      auto& prt = panel.AddComponent<RectTransform>();
      prt.SetAnchorMin({0.1f * p, 0.05f});
      prt.SetAnchorMax({0.1f * p + 0.1f, 0.95f});
      prt.SetSizeDelta({-4, -4});
      panel.AddComponent<CanvasGroup>().alpha = 0.9f;
      for (int e = 0; made < kElements && e < 10; ++e, ++made) {
        GameObject& go = world.CreateObject("Element");
        go.transform().SetParent(&panel.transform(), false);
        auto& rt = go.AddComponent<RectTransform>();
        // Rows of a tenth with a small gap: e = 2 spans 0.2 to 0.29 of the panel's height.
        rt.SetAnchorMin({0, 0.1f * e});
        rt.SetAnchorMax({1, 0.1f * e + 0.09f});
        rt.SetSizeDelta({0, 0});
        // The mix repeats every 8 elements: 2 labels (3 and 7), 2 images without a sprite (0 and
        // 4), 2 plain sprites (1 and 5) and 2 filled to 0.6 (2 and 6), of which 6 is radial.
        if (made % 4 == 3) {
          auto& text = go.AddComponent<Text>();
          text.SetText(made % 8 == 3 ? "x 3" : "<b>1200</b>");
          text.fontSize = 18;
          text.alignment = TextAnchor::MiddleCenter;
        } else {
          auto& image = go.AddComponent<Image>();
          if (made % 4 != 0) image.SetSprite(sprites[made % 4]);
          if (made % 4 == 2) image.fillAmount = 0.6f;
          if (made % 8 == 6) image.fillMethod = FillMethod::Radial360;
        }
      }
    }
  }
}

struct Scene {
  Scene() {
    RegisterUiComponents();
    Screen::Current().width = 540;
    Screen::Current().height = 960;
    world.CreateScene("Bench");
    world.AddSystem(ui);
    BuildHud(world);
    ui.LayoutNow();
  }
  // Members are destroyed in reverse order, so `ui`, which is registered with the world, goes
  // first while the world still exists.
  World world;
  UiSystem ui;
};

// A frame in which one element's size changed (a gauge growing), so the pass walks the whole
// HUD: an unchanged HUD takes the nothing-changed skip and measures nothing.
void BM_HudLayout(benchmark::State& state) {
  Scene scene;
  std::vector<RectTransform*> rects;
  scene.world.FindObjectsOfType(rects);
  RectTransform* gauge = rects.empty() ? nullptr : rects.back();
  if (!gauge) return state.SkipWithError("the HUD has no element");
  scene.ui.LayoutNow();
  const std::uint64_t passesBefore = scene.ui.layoutPasses();
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    gauge->SetSizeDelta({frames % 2 == 0 ? -2.0f : 0.0f, 0});
    scene.ui.LayoutNow();
    ++frames;
  }
  state.counters["allocs/frame"] = double(g_allocations.load() - before) / double(frames);
  state.counters["elements"] = kElements;
  if (scene.ui.layoutPasses() - passesBefore != static_cast<std::uint64_t>(frames))
    state.SkipWithError("a frame took the nothing-changed skip: no layout pass was measured");
}
BENCHMARK(BM_HudLayout)->Unit(benchmark::kMicrosecond);

void BM_HudLayoutAndDraw(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window =
      SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return state.SkipWithError(SDL_GetError());
  {
    // The inner block makes the scene and the render system go away while the GL context still
    // exists.
    Scene scene;
    CanvasRenderSystem canvases(scene.ui);
    if (!canvases.ok()) return state.SkipWithError(canvases.error().c_str());
    scene.world.AddSystem(canvases);
    for (int warm = 0; warm < 3; ++warm) scene.world.Draw();
    // Waits for the warm-up frames so that their GPU work is not charged to the first timed frame.
    glFinish();
    long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
      glClear(GL_COLOR_BUFFER_BIT);
      scene.world.Draw();
      glFinish();  // the GPU's share counts too (llvmpipe draws on the CPU)
      ++frames;
    }
    state.counters["allocs/frame"] = double(g_allocations.load() - before) / double(frames);
    state.counters["draw calls"] = canvases.drawCalls();
    state.counters["triangles"] = canvases.triangles();
    // The world outlives `canvases`, which is destroyed before it, so it must let go of the system
    // here.
    scene.world.RemoveSystem(canvases);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(BM_HudLayoutAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lc

BENCHMARK_MAIN();
