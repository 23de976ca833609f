#pragma once
// The GL-free part of the UI in the frame: it keeps the canvases, lays them out against
// lc::Screen::Current() at the start of every frame (stage 1, so Start, Update and the hit tests
// of that frame see this frame's screen), answers which graphic is under a screen point and owns
// the overlay. An explicit engine singleton, like World: the constructor makes it current.
// Headless runs create it too; drawing is CanvasRenderSystem's.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/overlay.h"

namespace lc {

class Canvas;
class EventSystem;
class Graphic;

class UiSystem final : public EngineSystem {
 public:
  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem& Current();
  static UiSystem* CurrentOrNull();

  void OnInput() override;
  void OnComponentDestroyed(Component& component) override;

  // Places every root canvas over the screen and keeps each element's anchoredPosition.
  void LayoutNow();
  // Passes that walked the elements (not skipped as unchanged) since this system was made.
  std::uint64_t layoutPasses() const { return layoutPasses_; }
  // Root canvases that are active and enabled, back to front.
  const std::vector<Canvas*>& rootCanvases();
  // The topmost raycast target under a screen point (canvas groups that block no raycasts are
  // passed through), or null.
  Graphic* Raycast(Vec2 pixel);

  ui::Overlay& overlay() { return overlay_; }
  EventSystem* eventSystem() const;
  void SetEventSystem(EventSystem* system);

  // Canvas calls these from OnEnable/OnDisable.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  // Whether a pass now would find every element as the last one left it: the same root canvases
  // with the same frames, no anchor, pivot or size set, no element made or freed, re-parented or
  // switched on or off. Most frames change none of that.
  bool LayoutAsLastPass(const std::vector<Canvas*>& roots) const;
  void NoteLayoutPass(const std::vector<Canvas*>& roots);

  static UiSystem* current_;
  std::vector<Canvas*> canvases_;  // every enabled canvas, nested ones included
  std::vector<Canvas*> roots_;
  struct LaidOutRoot {
    const Canvas* canvas;
    Vec2 frameSize;  // the frame its children were laid out in
    Vec2 framePivot;
  };
  std::vector<LaidOutRoot> laidOutRoots_;
  std::uint64_t laidOutEpoch_ = 0;     // 0: no pass yet
  std::uint64_t laidOutElements_ = 0;  // ui::RectTransformList's changes then
  int laidOutScreenWidth_ = 0;
  int laidOutScreenHeight_ = 0;
  std::uint64_t layoutPasses_ = 0;
  ui::Overlay overlay_;
  Ref<EventSystem> eventSystem_;
};

}  // namespace lc
