#pragma once
// The layout of a UI element inside its parent's rect: anchors (fractions of the parent rect),
// a pivot (fraction of its own rect), the pivot's offset from the anchors and the size beyond
// the anchors' span. Sizes and offsets are in the canvas's units; the root canvas is scaled so
// that world space is screen pixels with the origin at the bottom left, and the element's
// Transform position is its pivot point in pixels (x, y, 0).
//
// The Transform stays the truth for the position: code may move an element with
// transform().SetPosition(screenPoint) and anchoredPosition follows. When the parent rect
// changes (the window is resized, an anchor or size above changes), the layout pass moves the
// element so that its anchoredPosition is kept. The pass walks shown elements only: one that was
// hidden meanwhile catches up as it is shown, so that code may place it by a screen point at once
// (before or after showing it). Left as it was hidden or given an anchoredPosition since, it goes
// where its anchoredPosition puts it in the rect it now has; moved through its transform or
// re-parented while hidden, it stays where it was put.
#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"
#include "engine/ui/rect.h"

namespace lc {

class Canvas;
class CanvasScaler;
namespace ui {
class RectTransformList;
}

class RectTransform : public Behaviour {
 public:
  RectTransform();
  ~RectTransform() override;
  static void Reflect(TypeBuilder<RectTransform>& t);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  // Each setter keeps the anchoredPosition (so the element moves when its anchors or pivot do).
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);

  // Its own rect in local units, relative to its pivot. Kept between calls while nothing it is
  // worked out from changed (the screen, the rects above it, anchors, sizes, canvas scalers).
  ui::Rect rect() const;
  // The four corners in world space (screen pixels): bottom left, top left, top right,
  // bottom right. Rotation and scale of the element and its parents are applied.
  void GetWorldCorners(std::array<Vec3, 4>& out) const;
  // The bounding box of the world corners, in screen pixels.
  ui::Rect screenRect() const;
  // Whether the screen point lies on the (possibly rotated) rect, edges included.
  bool ContainsScreenPoint(Vec2 pixel) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The parent rect an element is laid out in: its size and pivot, in the parent's units.
  struct Frame {
    Vec2 size{0};
    Vec2 pivot{0};
  };
  // The layout pass (UiSystem), top-down: keeps anchoredPosition across changes of the parent
  // rect and returns the frame its children are laid out in.
  Frame ApplyLayout(const Frame& parent);
  // The frame children of `parent` are laid out in (zero-size when it has no rect).
  static Frame FrameOf(const Transform* parent);

 private:
  friend class ui::RectTransformList;
  Vec2 AnchorReference() const { return AnchorReference(FrameOf(transform().parent())); }
  Vec2 AnchorReference(const Frame& parent) const;
  Vec2 SizeIn(const Frame& parent) const;
  Handle ParentHandle() const;
  // The reference the current local position is measured from.
  Vec2 CurrentReference() const;
  // Moves the local position by as much as the anchor reference moved to `ref` in the same
  // parent, so that anchoredPosition is kept.
  void FollowReference(Vec2 ref, Handle parent);
  // Records the local position as it stands as measured against `ref` in `parent`.
  void MeasuredAgainst(Vec2 ref, Handle parent);

  // What the kept rect was worked out from; any difference means working it out again.
  struct RectInputs {
    std::uint64_t epoch = 0;  // 0: nothing kept
    int screenWidth = 0;
    int screenHeight = 0;
    const Transform* parent = nullptr;
    const RectTransform* parentRect = nullptr;  // the parent's, whose own rect is checked too
    std::uint64_t parentVersion = 0;
    bool parentCanvas = false;  // a canvas without a rect transform above: never kept
    const Canvas* canvas = nullptr;
    bool rootCanvas = false;
    const CanvasScaler* scaler = nullptr;  // of a root canvas, with the fields it read
    bool scalerEnabled = false;
    int scaleMode = 0;
    Vec2 referenceResolution{0};
    float match = 0;
    float scaleFactor = 0;
  };
  bool RectKept() const;
  void KeepRect() const;
  static RectInputs ScalerInputs(RectInputs in, const CanvasScaler* scaler);

  mutable RectInputs rectInputs_;
  mutable ui::Rect rect_;
  mutable std::uint64_t rectVersion_ = 0;  // moves on each time the rect is worked out
  mutable std::array<Vec3, 4> corners_{};
  mutable std::uint64_t cornersRectVersion_ = 0;  // 0: no corners kept
  mutable std::uint32_t cornersChanges_ = 0;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 lastReference_{0};
  // A local position known to be measured against lastReference_ (it was laid out, anchored or
  // hidden there). Any other was written to the transform since; NaN (never equal) before.
  Vec2 measuredLocal_{std::numeric_limits<float>::quiet_NaN()};
  Handle referenceParent_;
  bool referenceKnown_ = false;
  int listIndex_ = -1;  // its place in ui::RectTransformList, from when it wakes
};

}  // namespace lc
