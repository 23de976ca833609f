// Frames of the window runner drawing the showcase scene (lit shapes, see-through pane, sprites,
// a line, particles, and its canvas over them, as the game draws it), at the portrait size and at
// twice it, and the CPU side of a frame alone.
// Run under Xvfb for the windowed figures: xvfb-run -s "-screen 0 1920x1920x24" bench_render
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render.h"
#include "engine/render/render_system.h"
#include "engine/render/window_runner.h"
#include "engine/ui/canvas_render_system.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"

namespace {

// The showcase holds a canvas: the UI layer's components besides the renderer's.
void RegisterShowcaseComponents() {
  lc::RegisterRenderComponents();
  lc::RegisterUiComponents();
}

void UseSomeDisplay() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}

// The showcase, with the window runner drawing it at width × height pixels.
void BM_ShowcaseFrame(benchmark::State& state) {
  UseSomeDisplay();
  RegisterShowcaseComponents();
  lc::data::Content::Current().SetRoot(LC_SOURCE_DIR "/content");
  lc::Screen::Current() = lc::Screen{};
  lc::World world;
  lc::data::SceneManager scenes(world);
  lc::RenderSystem render(world);
  lc::UiSystem ui;
  world.AddSystem(ui);
  lc::WindowRunner window(world, render);
  lc::WindowOptions o;
  o.portraitWidth = static_cast<int>(state.range(0));
  o.portraitHeight = static_cast<int>(state.range(1));
  o.fitToDisplay = false;
  o.vsync = false;
  o.fixedDeltaTime = 1.0f / 60;
  std::string error;
  if (!window.Open(o, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The canvases draw with the window's context, after the 3D scene.
  lc::CanvasRenderSystem canvases(ui);
  if (!canvases.ok()) {
    state.SkipWithError(canvases.error().c_str());
    return;
  }
  world.AddSystem(canvases);
  if (!scenes.LoadSceneNow("Showcase", error)) {
    world.RemoveSystem(canvases);
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) window.StepFrame();  // particles fill, buffers grow
  for (auto _ : state) window.StepFrame();
  world.RemoveSystem(canvases);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + " " +
                 std::to_string(lc::Screen::Current().width) + "x" +
                 std::to_string(lc::Screen::Current().height));
}
BENCHMARK(BM_ShowcaseFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 500 boxes in view: one instanced draw instead of 500.
void BM_FiveHundredBoxesFrame(benchmark::State& state) {
  UseSomeDisplay();
  lc::RegisterRenderComponents();
  lc::Screen::Current() = lc::Screen{};
  lc::World world;
  world.CreateScene("Boxes");
  lc::RenderSystem render(world);
  lc::WindowRunner window(world, render);
  lc::WindowOptions o;
  o.fitToDisplay = false;
  o.vsync = false;
  o.fixedDeltaTime = 1.0f / 60;
  std::string error;
  if (!window.Open(o, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  lc::GameObject& cam = world.CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 20, -14});
  cam.transform().SetEulerAngles({50, 0, 0});
  cam.AddComponent<lc::Camera>();
  world.CreateObject("Sun").AddComponent<lc::Light>().lightType = lc::LightType::Directional;
  for (int i = 0; i < 500; ++i) {
    lc::GameObject& b = world.CreateObject("Box");
    b.transform().SetPosition({float(i % 20) - 10, 0.5f, float(i / 20)});
    b.transform().SetLocalScale(lc::Vec3(0.8f));
    b.AddComponent<lc::MeshRenderer>();
  }
  for (int i = 0; i < 10; ++i) window.StepFrame();
  for (auto _ : state) window.StepFrame();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FiveHundredBoxesFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side of a showcase frame without a window: simulation, culling and the draw list.
void BM_ShowcaseCpuFrame(benchmark::State& state) {
  RegisterShowcaseComponents();
  lc::data::Content::Current().SetRoot(LC_SOURCE_DIR "/content");
  lc::Screen::Current() = lc::Screen{};
  lc::World world;
  lc::data::SceneManager scenes(world);
  lc::RenderSystem render(world);
  lc::UiSystem ui;
  world.AddSystem(ui);
  std::string error;
  if (!scenes.LoadSceneNow("Showcase", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  struct NoImages final : lc::TextureResolver {
    int Resolve(std::string_view) override { return 0; }
  } images;
  lc::DrawList list;
  for (auto _ : state) {
    world.Step(1.0f / 60);
    list.Build(*render.lastView(), images);
    benchmark::DoNotOptimize(list.instances().data());
  }
}
BENCHMARK(BM_ShowcaseCpuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
