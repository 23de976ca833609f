#pragma once
// The game in a window: an SDL2 window with an OpenGL 3.3 core context, running the same frame
// as the headless runner.
//
// Run paces the game by the real clock: each shown frame runs as many world frames of the
// fixed delta as the time since the last one holds (the game plays the same whatever the
// display's rate, and the same as headless), draws the last of them and shows it; a stall
// counts as at most maxDeltaTime. When the display does not hold the frames back (no vsync,
// a virtual display) the runner sleeps so that no more than the render system's frameRateCap()
// are shown (maxFramesPerSecond at Open; RenderSystem::SetFrameRateCap changes it while running).
//
// Each world frame: window events (handed to every listener first), the orientation the game
// asked for, then world.BeginFrame / RunSimulation / Draw (the 3D scene, then the canvases of
// the systems added after the render system) / DrawOverlays, a screenshot if one is due, the
// swap, and world.EndFrame. A world frame that is not shown only decides what the camera sees.
//
// The runner itself answers: closing the window (quit), resizing (lc::Screen follows the
// drawable size, so high-DPI screens draw at full sharpness), focus (world.SetApplicationFocus),
// minimising (world.SetApplicationPause), F11 or Alt+Enter (borderless fullscreen) and F12
// (a screenshot into `screenshotDir`).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace lc {

class World;
class RenderSystem;

struct WindowOptions {
  std::string title = "Last Call";
  // The portrait shape; landscape swaps the two. Scaled down to fit the display when needed.
  int portraitWidth = 540;
  int portraitHeight = 960;
  bool fitToDisplay = true;
  bool vsync = true;
  bool hidden = false;  // benchmarks and tests: draw without showing the window
  // A real frame longer than this counts as this much.
  float maxDeltaTime = 0.1f;
  // > 0: every world frame advances exactly this many seconds. 0: each shown frame is one
  // world frame of the real time since the last.
  float fixedDeltaTime = 0;
  // When set, the delta of the world frame `ahead` frames after the coming one (a replay's
  // recorded ones); none: the run is over there and Run returns.
  std::function<std::optional<float>(int ahead)> nextDeltaTime;
  // Run: world frames as fast as they go instead of paced by the clock (pictures).
  bool unpaced = false;
  // Shown frames per second at most (<= 0: no cap), when the display does not hold them back.
  int maxFramesPerSecond = 60;
  std::filesystem::path imagesDir;      // images named by materials, sprites and particles
  std::filesystem::path screenshotDir;  // where F12 writes
  // When set: frame `screenshotFrame` (1 is the first) is written here, and Run returns.
  std::filesystem::path screenshotFile;
  long screenshotFrame = 1;
  long maxFrames = 0;  // > 0: Run returns after this many frames
  // Show each frame only when the next one starts, so the last frame stays readable for
  // CaptureScreenshot between frames (the automation driver).
  bool presentLate = false;
  // Timing runs: the swap waits for the frame's drawing to finish first (glFinish), so
  // lastSwapMicros holds all of the drawing a renderer left for later.
  bool finishBeforeSwap = false;
  // The 3D scene's share of the screen's pixels on each axis (see CreateGlBackend; 0: the
  // machine's default). The HUD keeps every pixel. Given to RenderSystem::SetRenderScale at Open,
  // which changes it while running.
  float renderScale = 1;
};

class WindowRunner {
 public:
  // `render` must already be added to `world` (before the systems that draw over it).
  WindowRunner(World& world, RenderSystem& render);
  ~WindowRunner();
  WindowRunner(const WindowRunner&) = delete;
  WindowRunner& operator=(const WindowRunner&) = delete;

  // Whether a window can be shown (asked before anything else starts, so the answer comes
  // first): false with a one-line `error` suggesting --headless when there is no display.
  static bool ProbeDisplay(std::string& error);

  // Opens the window and gives the render system its OpenGL backend. False with a one-line
  // `error` when there is no display or no usable OpenGL (it suggests --headless).
  bool Open(const WindowOptions& options, std::string& error);

  using EventListener = std::function<void(const SDL_Event&)>;
  void AddEventListener(EventListener listener);
  // Runs after every frame's EndFrame.
  void SetAfterFrame(std::function<void()> hook);

  // Frames until the window is closed, RequestQuit, the screenshot frame, maxFrames or the end
  // of nextDeltaTime. Returns 0, or 1 when the requested screenshot could not be written.
  int Run();
  // One world frame, drawn and shown; `dt` < 0 takes the clock (or fixedDeltaTime when set).
  void StepFrame(float dt = -1);
  // One shown frame of Run: the world frames that are due, the last one drawn, then the wait
  // the frame cap asks for.
  void Advance();

  // Writes the frame drawn last, now. Needs presentLate (otherwise it is already gone).
  bool CaptureScreenshot(const std::filesystem::path& file, std::string& error);
  // Written at the end of the next frame; the outcome goes to the log.
  void RequestScreenshot(std::filesystem::path file);

  void RequestQuit();
  bool quitRequested() const;
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const;
  // Drawable pixels per window point (2 on a typical high-DPI screen): mouse and touch
  // positions arrive in points.
  float pixelsPerPoint() const;
  long framesRun() const;  // world frames
  // Pictures shown so far, and how long the last buffer swap took (a software renderer
  // rasterises the frame in it).
  long framesPresented() const;
  double lastSwapMicros() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lc
