#include "engine/render/window_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/gl_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"

namespace lc {

struct WindowRunner::Impl {
  World& world;
  RenderSystem& render;
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  std::vector<EventListener> listeners;
  std::function<void()> afterFrame;
  bool quit = false;
  bool paused = false;
  bool presentPending = false;
  long presented = 0;
  double swapMicros = 0;
  bool haveClock = false;
  Uint64 lastCounter = 0;
  long frames = 0;
  std::filesystem::path pendingShot;
  bool screenshotFailed = false;
  bool screenshotTaken = false;

  Impl(World& w, RenderSystem& r) : world(w), render(r) {}
  void Close();
  void PollEvents();
  void OnKey(const SDL_KeyboardEvent& key);
  void ApplyOrientation();
  void UpdateScreenSize();
  void RemakeWindow(int width, int height);
  void Present();
  void Fit(int& w, int& h) const;
  float NextDelta();
  void WorldFrame(float dt, bool shown);
  std::optional<float> ComingDelta(int ahead) const;
  void WaitForCap();
  double paceDebt = 0;                              // real seconds not yet run as world frames
  Uint64 paceCounter = 0;                           // when Advance last looked at the clock
  std::chrono::steady_clock::time_point shownAt{};  // when the last frame was shown
  // Drivers whose GL surface keeps the size the window was made with (see RemakeWindow).
  bool surfaceFixed = false;
  int surfaceWidth = 0, surfaceHeight = 0;
};

namespace {

std::string TimestampedName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return fmt::format("screenshot-{}.png", stamp);
}

}  // namespace

void WindowRunner::Impl::Fit(int& w, int& h) const {
  if (!options.fitToDisplay) return;
  SDL_Rect usable;
  // Before the window exists, as when Open picks its size, the first display is measured.
  const int display = window ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // Leave room for the window's frame and the desktop's panels.
  const double scale = std::min({1.0, 0.92 * usable.w / double(w), 0.92 * usable.h / double(h)});
  // One scale for both sides keeps the shape, and it never exceeds 1. On a usable area of 1366 ×
  // 728, 540 × 960 is scaled by 0.92 * 728 / 960, about 0.698, giving 377 × 670.
  w = std::max(1, int(std::lround(w * scale)));
  h = std::max(1, int(std::lround(h * scale)));
}

// SDL's offscreen driver makes a window's GL surface once, at the window's first size, and never
// resizes it: a window that turns or grows would go on drawing into the old shape (a black band,
// screenshots cut). There the window is made again at its new size and the same GL context, with
// every GL object in it, is made current on it.
void WindowRunner::Impl::RemakeWindow(int width, int height) {
  constexpr Uint32 kKept = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                           SDL_WINDOW_HIDDEN | SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_Window* next = SDL_CreateWindow(options.title.c_str(), x, y, width, height,
                                      SDL_GetWindowFlags(window) & kKept);
  if (!next || SDL_GL_MakeCurrent(next, context) != 0) {
    log::Error("the window cannot take its new size {}x{} ({}); it keeps drawing at {}x{}", width,
               height, SDL_GetError(), surfaceWidth, surfaceHeight);
    if (next) SDL_DestroyWindow(next);
    SDL_GL_MakeCurrent(window, context);
    SDL_SetWindowSize(window, surfaceWidth, surfaceHeight);
    return;
  }
  SDL_DestroyWindow(window);
  window = next;
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);  // a setting of the surface, not the context
  SDL_GL_GetDrawableSize(window, &surfaceWidth, &surfaceHeight);
}

void WindowRunner::Impl::UpdateScreenSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (surfaceFixed && (w != surfaceWidth || h != surfaceHeight)) {
    RemakeWindow(w, h);
    SDL_GL_GetDrawableSize(window, &w, &h);
  }
  Screen& s = Screen::Current();
  s.width = std::max(w, 1);
  s.height = std::max(h, 1);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  float ddpi = 0;
  if (SDL_GetDisplayDPI(std::max(SDL_GetWindowDisplayIndex(window), 0), &ddpi, nullptr, nullptr) ==
          0 &&
      ddpi > 0)
    s.dpi = ddpi * (ww > 0 ? float(w) / float(ww) : 1.0f);
}

void WindowRunner::Impl::ApplyOrientation() {
  Screen& s = Screen::Current();
  if (!s.orientationRequested) return;
  // Cleared before the fullscreen test, so a request made in fullscreen is used up and not applied
  // on return to a window.
  s.orientationRequested = false;
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) return;  // the display decides
  int w = options.portraitWidth, h = options.portraitHeight;
  if (s.orientation == ScreenOrientation::LandscapeLeft) std::swap(w, h);
  Fit(w, h);
  SDL_SetWindowSize(window, w, h);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  UpdateScreenSize();
}

void WindowRunner::Impl::OnKey(const SDL_KeyboardEvent& key) {
  // Holding F11 down would otherwise flip fullscreen back and forth.
  if (key.repeat) return;
  const SDL_Keycode k = key.keysym.sym;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
    const bool on = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateScreenSize();
  } else if (k == SDLK_F12) {
    // Only notes the name. Events are polled before drawing, so StepFrame writes the file once
    // this frame is complete.
    pendingShot = options.screenshotDir / TimestampedName();
  }
}

void WindowRunner::Impl::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A listener must not add another one from here: push_back may move the vector being walked.
    for (const EventListener& l : listeners) l(e);
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_KEYDOWN:
        OnKey(e.key);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.SetApplicationFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            world.SetApplicationFocus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            // `paused` makes the world hear of each change once, even if SDL repeats the event.
            // The assignment also supplies the argument.
            if (!paused) world.SetApplicationPause(paused = true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            if (paused) world.SetApplicationPause(paused = false);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

float WindowRunner::Impl::NextDelta() {
  const Uint64 now = SDL_GetPerformanceCounter();
  // With no earlier reading to measure from, the first frame counts as 1/60 s. Later ones are
  // capped, so a 0.5 s stall advances the game by 0.1 s at the default limit.
  float dt = 1.0f / 60.0f;
  if (haveClock) dt = float(double(now - lastCounter) / double(SDL_GetPerformanceFrequency()));
  haveClock = true;
  lastCounter = now;
  return std::clamp(dt, 0.0f, options.maxDeltaTime);
}

void WindowRunner::Impl::Present() {
  const Uint64 start = SDL_GetPerformanceCounter();
  if (options.finishBeforeSwap) glFinish();
  SDL_GL_SwapWindow(window);
  swapMicros =
      1e6 * double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
  ++presented;
  presentPending = false;
}

// Can be called at any stage of opening and more than once, because each handle is tested and then
// reset. It uses the render system, which must therefore outlive the runner.
void WindowRunner::Impl::Close() {
  // GL objects go before the context that owns them.
  render.SetBackend(nullptr);
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  context = nullptr;
  window = nullptr;
  videoStarted = false;
}

namespace {

constexpr const char* kNoDisplay =
    "no display to open a window on; run with --headless (or set SDL_VIDEODRIVER=offscreen "
    "for a window that is drawn but not shown)";

// Without a display SDL falls back to a driver that draws nowhere: an invisible window at full
// speed. Only a run that asks for one by name (screenshots, CI) gets it.
bool VideoDriverShows(std::string& error) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const char* driver = SDL_GetCurrentVideoDriver();
  if ((!asked || !*asked) && driver &&
      (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
    error = kNoDisplay;
    return false;
  }
  return true;
}

}  // namespace

bool WindowRunner::ProbeDisplay(std::string& error) {
  // Neither display named and no driver asked for: nothing to show a window on, and SDL's own
  // search would only print its failures first (a console's KMS/DRM is asked for by name).
  const auto set = [](const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v;
  };
  if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    error = kNoDisplay;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = fmt::format("no display to open a window on ({}); run with --headless instead",
                        SDL_GetError());
    return false;
  }
  const bool shows = VideoDriverShows(error);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shows;
}

WindowRunner::WindowRunner(World& world, RenderSystem& render)
    : impl_(std::make_unique<Impl>(world, render)) {}

WindowRunner::~WindowRunner() {
  impl_->Close();
}

bool WindowRunner::Open(const WindowOptions& options, std::string& error) {
  Impl& m = *impl_;
  m.Close();
  m.options = options;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = fmt::format("no display to open a window on ({}); run with --headless instead",
                        SDL_GetError());
    return false;
  }
  m.videoStarted = true;
  if (!VideoDriverShows(error)) {
    m.Close();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  int w = options.portraitWidth, h = options.portraitHeight;
  if (Screen::Current().orientation == ScreenOrientation::LandscapeLeft) std::swap(w, h);
  m.Fit(w, h);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              w, h, flags);
  if (!m.window) {
    error = fmt::format("cannot open a window ({}); run with --headless instead", SDL_GetError());
    m.Close();
    return false;
  }
  m.context = SDL_GL_CreateContext(m.window);
  if (!m.context || epoxy_gl_version() < 33) {
    error = fmt::format("no OpenGL 3.3 core context ({}); run with --headless instead",
                        m.context ? "the driver offers an older version" : SDL_GetError());
    m.Close();
    return false;
  }
  SDL_GL_MakeCurrent(m.window, m.context);
  const char* driver = SDL_GetCurrentVideoDriver();
  m.surfaceFixed = driver && std::string_view(driver) == "offscreen";
  SDL_GL_GetDrawableSize(m.window, &m.surfaceWidth, &m.surfaceHeight);
  // Some drivers cannot wait for the display: then frames run free.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  std::string backendError;
  m.render.SetRenderScale(options.renderScale);  // SetBackend hands it to the backend
  m.render.SetFrameRateCap(options.maxFramesPerSecond);
  auto backend = CreateGlBackend(options.imagesDir, backendError);
  if (!backend) {
    error = "the renderer could not start: " + backendError;
    m.Close();
    return false;
  }
  m.render.SetBackend(std::move(backend));
  Screen::Current().orientationRequested = false;
  m.UpdateScreenSize();
  log::Info("window {}x{} pixels, OpenGL {} ({})", Screen::Current().width,
            Screen::Current().height, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  m.quit = false;
  m.frames = 0;
  m.haveClock = false;
  m.presentPending = false;
  m.pendingShot.clear();
  m.screenshotTaken = m.screenshotFailed = false;
  return true;
}

void WindowRunner::AddEventListener(EventListener listener) {
  impl_->listeners.push_back(std::move(listener));
}

void WindowRunner::SetAfterFrame(std::function<void()> hook) {
  impl_->afterFrame = std::move(hook);
}

void WindowRunner::Impl::WorldFrame(float dt, bool shown) {
  if (presentPending) Present();
  PollEvents();
  ApplyOrientation();

  world.BeginFrame(dt);
  world.RunSimulation();
  if (shown) {
    world.Draw();
    world.DrawOverlays();
  } else {
    render.UpdateVisibility();
  }
  ++frames;

  const Screen& s = Screen::Current();
  if (shown && !options.screenshotFile.empty() && frames == options.screenshotFrame) {
    std::string error;
    if (SaveFramebufferPng(options.screenshotFile, s.width, s.height, error)) {
      log::Info("screenshot of frame {} written to {}", frames, options.screenshotFile.string());
    } else {
      log::Error("{}", error);
      screenshotFailed = true;
    }
    screenshotTaken = true;
  }
  if (shown && !pendingShot.empty()) {
    std::string error;
    if (SaveFramebufferPng(pendingShot, s.width, s.height, error)) {
      log::Info("screenshot written to {}", pendingShot.string());
    } else {
      log::Error("{}", error);
    }
    pendingShot.clear();
  }
  if (shown) {
    if (options.presentLate) {
      presentPending = true;
    } else {
      Present();
    }
  }
  world.EndFrame();
  if (afterFrame) afterFrame();
}

std::optional<float> WindowRunner::Impl::ComingDelta(int ahead) const {
  if (options.nextDeltaTime) return options.nextDeltaTime(ahead);
  return options.fixedDeltaTime;
}

void WindowRunner::Impl::WaitForCap() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  if (const int cap = render.frameRateCap(); cap > 0) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
    if (shownAt != Clock::time_point{} && now < shownAt + period) {
      std::this_thread::sleep_until(shownAt + period);
      shownAt += period;  // on the beat, so the sleeps do not drift the rate down
      return;
    }
  }
  shownAt = now;
}

void WindowRunner::StepFrame(float dt) {
  Impl& m = *impl_;
  if (!m.window) return;
  if (dt < 0) {
    if (const std::optional<float> coming = m.ComingDelta(0); coming && *coming > 0) {
      dt = *coming;
    } else if (coming) {
      dt = m.NextDelta();
    } else {
      m.quit = true;
      return;
    }
  }
  m.WorldFrame(dt, true);
}

void WindowRunner::Advance() {
  Impl& m = *impl_;
  if (!m.window) return;
  if (!m.options.nextDeltaTime && m.options.fixedDeltaTime <= 0) {
    m.WorldFrame(m.NextDelta(), true);  // the real time, one world frame per shown frame
    m.WaitForCap();
    return;
  }
  // The debt of real time is paid in world frames of their own delta; more than a handful in
  // one shown frame means the machine cannot keep up, and the rest is dropped.
  constexpr int kMostWorldFramesPerShown = 6;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (m.paceCounter == 0) {
    const std::optional<float> first = m.ComingDelta(0);
    m.paceDebt = first ? *first : 0;
  } else {
    m.paceDebt += std::min(double(now - m.paceCounter) / double(SDL_GetPerformanceFrequency()),
                           double(m.options.maxDeltaTime));
  }
  m.paceCounter = now;
  float due[kMostWorldFramesPerShown];
  int count = 0;
  bool over = false;
  while (count < kMostWorldFramesPerShown) {
    const std::optional<float> coming = m.ComingDelta(count);
    if (!coming) {
      over = true;
      break;
    }
    if (m.paceDebt + 1e-9 < *coming) break;
    m.paceDebt -= *coming;
    due[count++] = *coming;
  }
  if (count == kMostWorldFramesPerShown) m.paceDebt = 0;
  for (int i = 0; i < count && !m.quit; ++i) m.WorldFrame(due[i], i + 1 == count);
  if (over) {
    m.quit = true;
    return;
  }
  if (count == 0) {
    // Nothing due yet: sleep until the next frame is, instead of spinning.
    const std::optional<float> coming = m.ComingDelta(0);
    const double ms = ((coming ? *coming : 0) - m.paceDebt) * 1000.0;
    SDL_Delay(Uint32(std::clamp(ms, 0.0, 50.0)));
    return;
  }
  m.WaitForCap();
}

int WindowRunner::Run() {
  Impl& m = *impl_;
  m.paceCounter = 0;
  while (m.window && !m.quit && !m.world.quitRequested()) {
    if (m.options.unpaced) {
      StepFrame();
    } else {
      Advance();
    }
    if (m.screenshotTaken) break;
    if (m.options.maxFrames > 0 && m.frames >= m.options.maxFrames) break;
  }
  if (m.presentPending) m.Present();
  return m.screenshotFailed ? 1 : 0;
}

bool WindowRunner::CaptureScreenshot(const std::filesystem::path& file, std::string& error) {
  Impl& m = *impl_;
  if (!m.window) return error = "no window is open", false;
  // Once swapped, the frame can no longer be read back reliably, so this refuses rather than write
  // a wrong picture.
  if (!m.presentPending) {
    error = m.frames == 0 ? "no frame has been drawn yet"
                          : "the last frame is already shown (the runner needs presentLate)";
    return false;
  }
  if (file.empty()) return error = "no file name given for the screenshot", false;
  const Screen& s = Screen::Current();
  return SaveFramebufferPng(file, s.width, s.height, error);
}

void WindowRunner::RequestScreenshot(std::filesystem::path file) {
  // Held until the next StepFrame has drawn; Open clears it, so ask after opening.
  impl_->pendingShot = std::move(file);
}

void WindowRunner::RequestQuit() {
  impl_->quit = true;
}

bool WindowRunner::quitRequested() const {
  return impl_->quit || impl_->world.quitRequested();
}

void WindowRunner::SetFullscreen(bool on) {
  if (!impl_->window) return;
  SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  impl_->UpdateScreenSize();
}

bool WindowRunner::fullscreen() const {
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

float WindowRunner::pixelsPerPoint() const {
  if (!impl_->window) return 1;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
  // For example, 1080 drawable pixels across a 540-point window give 2.
  return w > 0 ? float(pw) / float(w) : 1.0f;
}

long WindowRunner::framesRun() const {
  return impl_->frames;
}

long WindowRunner::framesPresented() const {
  return impl_->presented;
}

double WindowRunner::lastSwapMicros() const {
  return impl_->swapMicros;
}

}  // namespace lc
