#pragma once
// The drawing stage of the frame. Every frame (window or headless) it finds the main camera,
// marks each renderer visible or not, and hands the frame to its backend: the OpenGL one in
// the window runner, or none (headless), where nothing is drawn but everything else holds.
#include <algorithm>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/frustum.h"

namespace lc {

class Camera;

// The ranges of the stored "RenderScale" (0: the machine's default, or kLowestRenderScale .. 1)
// and "FrameRateCap" (0: no cap, up to kHighestFrameRateCap; kDefaultFrameRateCap when unset).
constexpr float kLowestRenderScale = 0.25f;
constexpr int kHighestFrameRateCap = 1000;
constexpr int kDefaultFrameRateCap = 60;

// Whether a stored value lies in its range (a NaN scale does not): the window and the settings
// screen read the two settings by these.
constexpr bool IsRenderScaleSetting(float scale) {
  return scale == 0 || (scale >= kLowestRenderScale && scale <= 1);
}
constexpr bool IsFrameRateCapSetting(int cap) {
  return cap >= 0 && cap <= kHighestFrameRateCap;
}
// A scale as it is drawn: 0 (the machine's default) for anything not above 0, anything else
// clamped to kLowestRenderScale .. 1.
constexpr float ClampedRenderScale(float scale) {
  return scale > 0 ? std::clamp(scale, kLowestRenderScale, 1.0f) : 0.0f;
}

// What the main camera sees this frame.
struct CameraView {
  const Camera* camera = nullptr;
  Mat4 view{1};
  Mat4 projection{1};
  Mat4 viewProjection{1};
  Frustum frustum;
  Vec3 position{0};
  Vec3 right{1, 0, 0};
  Vec3 up{0, 1, 0};
  Vec3 forward{0, 0, 1};
  int width = 1;  // pixels
  int height = 1;

  static CameraView Of(const Camera& camera);
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // `view` is null when there is no main camera (the backend clears the screen).
  virtual void DrawScene(const CameraView* view) = 0;
  virtual bool drawsPixels() const { return false; }
  // The share of the screen's width and height the 3D scene is drawn at; 0 picks the machine's
  // default.
  virtual void SetRenderScale(float scale) = 0;
  virtual float renderScale() const = 0;
};

// Marks every switched-on renderer visible when it lies in `view` (none visible without one).
void UpdateRendererVisibility(const CameraView* view);

class RenderSystem final : public EngineSystem {
 public:
  // Adds itself to `world`; without a backend nothing is drawn.
  explicit RenderSystem(World& world, std::unique_ptr<RenderBackend> backend = nullptr);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;
  static RenderSystem* CurrentOrNull();

  void SetBackend(std::unique_ptr<RenderBackend> backend);
  // True when frames reach a GL context (the UI layer draws only then).
  bool drawsPixels() const { return backend_ && backend_->drawsPixels(); }
  // This frame's view of the main camera, if there was one.
  const CameraView* lastView() const { return hasView_ ? &view_ : nullptr; }

  // The 3D scene's share of the screen's width and height. 0: the machine's default (see
  // CreateGlBackend); anything else is clamped to kLowestRenderScale .. 1. It applies from the
  // next drawn frame, to this backend and to any set later; the HUD keeps every pixel.
  void SetRenderScale(float scale);
  float renderScaleSetting() const { return scaleSetting_; }  // as asked (0: the default)
  float renderScale() const;  // what the scene is drawn at (1 without a backend)
  // Shown frames per second at most when the display does not hold them back (<= 0: no cap).
  // The window runner reads it before each wait; headless it is only kept.
  void SetFrameRateCap(int framesPerSecond) { frameRateCap_ = framesPerSecond; }
  int frameRateCap() const { return frameRateCap_; }

  void OnDraw() override;
  // What OnDraw decides without drawing: the main camera's view and which renderers it sees
  // (game code reads that). For frames a runner simulates but does not show.
  void UpdateVisibility();

 private:
  static RenderSystem* current_;
  World& world_;
  std::unique_ptr<RenderBackend> backend_;
  CameraView view_;
  bool hasView_ = false;
  float scaleSetting_ = 0;
  int frameRateCap_ = kDefaultFrameRateCap;
};

}  // namespace lc
