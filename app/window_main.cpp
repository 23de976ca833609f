#include "app/window_main.h"

#include <chrono>
#include <cstdio>
#include <istream>
#include <memory>
#include <ostream>

#include "app/autoplay_report.h"
#include "app/driver_commands.h"
#include "app/engine_host.h"
#include "app/frame_cost.h"
#include "app/haptics.h"
#include "app/headless_runner.h"
#include "app/toast_overlay.h"
#include "engine/automation/driver.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/platform/platform_services.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot_command.h"
#include "engine/render/window_runner.h"
#include "engine/store/save_services.h"
#include "engine/ui/canvas_render_system.h"
#include "game/autoplay/autoplay_bot.h"

namespace lc {
namespace {

// Times each frame from its first stage to its last, drawing included; the picture is shown
// outside it (presentLate), so the wait for the display does not count.
class FrameClock final : public EngineSystem {
 public:
  explicit FrameClock(FrameCost& cost) : cost_(cost) {}
  void OnInput() override { start_ = Clock::now(); }
  void OnEndOfFrame() override {
    cost_.Add(std::chrono::duration<double, std::micro>(Clock::now() - start_).count());
  }

 private:
  using Clock = std::chrono::steady_clock;
  FrameCost& cost_;
  Clock::time_point start_;
};

// The bot plays in the window at the fixed frame delta; the results stay up a few seconds. A
// requested screenshot ends the run at its frame, as it ends a plain one.
int PlayInWindow(EngineHost& engine, const RunOptions& run, const WindowRunOptions& shot,
                 WindowRunner& window) {
  constexpr double kResultsSeconds = 3;
  const double seconds = run.seconds > 0 ? run.seconds : kAutoplayLongestSeconds;
  const long frames = run.frames > 0 ? run.frames : static_cast<long>(seconds / run.fixedDt + 0.5);
  FrameCost cost;
  FrameClock clock(cost);
  engine.world().AddSystem(clock);
  AutoplayOptions options;
  options.seed = Random::Seed();
  AutoplayBot bot(options);
  const bool picture = !shot.screenshotFile.empty();
  for (long i = 0; i < frames && !window.quitRequested() && !bot.matchOver(); ++i) {
    window.StepFrame();
    bot.Tick();
    if (picture && window.framesRun() >= shot.screenshotFrame) break;
  }
  engine.world().RemoveSystem(clock);
  std::fprintf(stdout, "%s\n", AutoplayReport(bot, cost).c_str());
  std::fflush(stdout);
  if (bot.matchOver() && !picture)
    for (long i = 0;
         i < static_cast<long>(kResultsSeconds / run.fixedDt) && !window.quitRequested(); ++i)
      window.StepFrame();
  return 0;
}

}  // namespace

int RunWindow(EngineHost& engine, const RunOptions& run, const WindowRunOptions& options,
              std::istream& in, std::ostream& out) {
  WindowOptions w;
  w.imagesDir = engine.contentDir() / "images";
  w.screenshotDir = engine.dataDir();
  if (!options.screenshotFile.empty()) {
    w.screenshotFile = options.screenshotFile;
    w.screenshotFrame = options.screenshotFrame;
    w.fitToDisplay = false;  // the picture has the game's own shape, whatever the display
  }
  // A picture or a scripted run is the same every time: fixed frame steps.
  if (!options.screenshotFile.empty() || options.automation || run.autoplay)
    w.fixedDeltaTime = static_cast<float>(run.fixedDt);
  w.presentLate = options.automation || run.autoplay;

  // Open in the stored shape: some video drivers cannot grow a window once it exists.
  if (store::Preferences* prefs = store::CurrentPrefs();
      prefs && prefs->GetInt("Orientation", 0) == 1)
    Screen::Current().orientation = ScreenOrientation::LandscapeLeft;

  WindowRunner window(engine.world(), engine.render());
  std::string error;
  if (!window.Open(w, error)) {
    std::fprintf(stderr, "lastcall: %s\n", error.c_str());
    return 1;
  }
  // Canvases draw over the 3D scene with the window's GL context; they go before the window.
  auto canvases = std::make_unique<CanvasRenderSystem>(engine.ui());
  if (!canvases->ok())
    std::fprintf(stderr, "lastcall: the HUD cannot be drawn: %s\n", canvases->error().c_str());
  engine.world().AddSystem(*canvases);
  ToastOverlay toast;  // over the canvases
  engine.world().AddSystem(toast);
  Haptics haptics;
  if (std::string padError; !engine.gamepad().Open(padError))
    log::Warn("no gamepad support: {}", padError);
  window.AddEventListener([&engine](const SDL_Event& e) {
    engine.input().HandleEvent(e);
    engine.gamepad().HandleEvent(e);
  });
  window.SetAfterFrame([&engine] { engine.FlushEvents(); });

  int code = 0;
  if (!options.automation || !run.scene.empty()) {
    const std::string scene = run.scene.empty() ? kDefaultScene : run.scene;
    if (!engine.scenes().LoadSceneNow(scene, error)) {
      std::fprintf(stderr, "lastcall: %s\n", error.c_str());
      code = 2;
    }
  }
  if (code == 0) {
    if (options.automation) {
      automation::Driver driver(engine.world(), [&window] { window.StepFrame(); });
      AddAppCommands(driver);
      driver.AddCommand("toast", [](const automation::Json& c, automation::Json&, std::string& e) {
        auto* services = platform::PlatformServices::Current();
        if (!services || !c.contains("text") || !c["text"].is_string())
          return e = "\"text\" is required", false;
        services->ShowToast(c["text"].get<std::string>(), Time::realtimeSinceStartup());
        return true;
      });
      driver.AddCommand("screenshot",
                        [&window](const automation::Json& c, automation::Json& a, std::string& e) {
                          return RunScreenshotCommand(window, c, a, e);
                        });
      code = driver.Run(in, out);
    } else if (run.autoplay) {
      code = PlayInWindow(engine, run, options, window);
    } else {
      code = window.Run();
    }
  }
  engine.world().RemoveSystem(toast);
  engine.world().RemoveSystem(*canvases);
  canvases.reset();
  return code;
}

}  // namespace lc
