#include "app/window_main.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>

#include "app/autoplay_report.h"
#include "app/driver_commands.h"
#include "app/engine_host.h"
#include "app/frame_cost.h"
#include "app/haptics.h"
#include "app/headless_runner.h"
#include "app/replay_header.h"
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
#include "engine/store/preferences.h"
#include "engine/store/save_services.h"
#include "engine/ui/canvas_render_system.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/frontend/display_settings.h"

namespace lc {
namespace {

// Times each frame from its first stage to its last, drawing included, and the buffer swap
// that shows it, where a software renderer does most of the drawing's work. The picture is shown
// when the next frame starts (presentLate), so the swap is added then; the bot's run has no
// vsync, so the swap never waits for the display.
class FrameClock final : public EngineSystem {
 public:
  FrameClock(FrameCost& cost, const WindowRunner& window) : cost_(cost), window_(window) {}
  void OnInput() override {
    Flush();
    start_ = Clock::now();
  }
  void OnEndOfFrame() override {
    pendingMicros_ = std::chrono::duration<double, std::micro>(Clock::now() - start_).count();
    presentedBefore_ = window_.framesPresented();
    pending_ = true;
  }
  // The last frame measured: its swap when it has been shown.
  void Flush() {
    if (!pending_) return;
    pending_ = false;
    const bool shown = window_.framesPresented() > presentedBefore_;
    cost_.Add(pendingMicros_ + (shown ? window_.lastSwapMicros() : 0.0));
  }

 private:
  using Clock = std::chrono::steady_clock;
  FrameCost& cost_;
  const WindowRunner& window_;
  Clock::time_point start_;
  double pendingMicros_ = 0;
  long presentedBefore_ = 0;
  bool pending_ = false;
};

// The bot plays in the window, world frames of the fixed delta paced by the clock; the results
// stay up a few seconds. A requested screenshot ends the run at its frame, as it ends a plain one.
int PlayInWindow(EngineHost& engine, const RunOptions& run, const WindowRunOptions& shot,
                 WindowRunner& window, std::function<void()>& afterStep) {
  constexpr double kResultsSeconds = 3;
  const double seconds = run.seconds > 0 ? run.seconds : kAutoplayLongestSeconds;
  const long frames = run.frames > 0 ? run.frames : static_cast<long>(seconds / run.fixedDt + 0.5);
  FrameCost cost;
  FrameClock clock(cost, window);
  engine.world().AddSystem(clock);
  AutoplayOptions options;
  options.seed = Random::Seed();
  AutoplayBot bot(options);
  const bool picture = !shot.screenshotFile.empty();
  // The bot reads each world frame as it ends, as it does headless.
  afterStep = [&] {
    if (window.framesRun() <= frames) bot.Tick();
  };
  while (window.framesRun() < frames && !window.quitRequested() && !bot.matchOver()) {
    if (picture) {
      window.StepFrame();
      if (window.framesRun() >= shot.screenshotFrame) break;
    } else {
      window.Advance();
    }
  }
  afterStep = nullptr;
  engine.world().RemoveSystem(clock);
  clock.Flush();
  LogStateHash(engine.world());
  std::fprintf(stdout, "%s\n", AutoplayReport(bot, cost).c_str());
  std::fflush(stdout);
  if (bot.matchOver() && !picture) {
    const long until = window.framesRun() + static_cast<long>(kResultsSeconds / run.fixedDt);
    while (window.framesRun() < until && !window.quitRequested()) window.Advance();
  }
  return 0;
}

}  // namespace

int RunWindow(EngineHost& engine, const RunOptions& run, const WindowRunOptions& options,
              std::istream& in, std::ostream& out) {
  const bool replaying = !run.replayFile.empty();
  store::Preferences* prefs = store::CurrentPrefs();
  WindowOptions w;
  w.imagesDir = engine.contentDir() / "images";
  w.screenshotDir = engine.dataDir();
  if (!options.screenshotFile.empty()) {
    w.screenshotFile = options.screenshotFile;
    w.screenshotFrame = options.screenshotFrame;
    w.fitToDisplay = false;  // the picture has the game's own shape, whatever the display
    w.unpaced = true;        // and the frame it asks for comes as fast as it can
  }
  if (options.size.width > 0) {
    // Asked for by the pixel: kept whatever the display (benchmarks, pictures for a store page).
    w.portraitWidth = options.size.width;
    w.portraitHeight = options.size.height;
    w.fitToDisplay = false;
  }
  // The game runs in world frames of the fixed delta whatever the display does, so a match in
  // the window is the match headless plays for the same seed and input.
  w.fixedDeltaTime = static_cast<float>(run.fixedDt);
  w.presentLate = options.automation || run.autoplay;
  // The bot's run measures its frames (the frame cap paces it): a swap that waited for the
  // display would count the wait.
  if (run.autoplay) {
    w.vsync = false;
    w.finishBeforeSwap = true;
  }
  // Read as the settings rows read them, so a value of the wrong kind (a text, an integer scale)
  // is named in the log like one out of range, and the default is used.
  WarnAboutStoredDisplaySettings("window");
  w.maxFramesPerSecond = ShownFrameRateCap();
  w.renderScale = ShownRenderScale();
  if (replaying) {
    // The recorded screen (taken up before the start) and the recorded deltas.
    const Screen& screen = Screen::Current();
    const bool landscape = screen.orientation == ScreenOrientation::LandscapeLeft;
    w.portraitWidth = landscape ? screen.height : screen.width;
    w.portraitHeight = landscape ? screen.width : screen.height;
    w.fitToDisplay = false;
    w.nextDeltaTime = [&engine](int ahead) {
      return engine.inputSystem().NextReplayDelta(static_cast<std::size_t>(ahead));
    };
  } else if (prefs && prefs->GetInt("Orientation", 0) == 1) {
    // Open in the stored shape: some video drivers cannot grow a window once it exists.
    Screen::Current().orientation = ScreenOrientation::LandscapeLeft;
  }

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
  window.AddEventListener([&engine, replaying](const SDL_Event& e) {
    if (!replaying) engine.input().HandleEvent(e);  // a replay's input is the recorded one
    engine.gamepad().HandleEvent(e);
  });
  std::function<void()> afterStep;
  window.SetAfterFrame([&engine, &afterStep] {
    engine.FlushEvents();
    LogStateHashAtInterval(engine.world());
    if (afterStep) afterStep();
  });

  int code = 0;
  if (!options.automation || !run.scene.empty()) {
    const std::string scene = FirstScene(run);
    if (!engine.scenes().LoadSceneNow(scene, error)) {
      std::fprintf(stderr, "lastcall: %s\n", error.c_str());
      code = 2;
    }
  }
  if (code == 0 && !StartInputFiles(engine, run.recordFile, run.replayFile, error)) {
    std::fprintf(stderr, "lastcall: %s\n", error.c_str());
    code = 2;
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
      code = PlayInWindow(engine, run, options, window, afterStep);
    } else {
      code = window.Run();
      if (replaying) LogStateHash(engine.world());
    }
  }
  engine.world().RemoveSystem(toast);
  engine.world().RemoveSystem(*canvases);
  canvases.reset();
  return code;
}

}  // namespace lc
