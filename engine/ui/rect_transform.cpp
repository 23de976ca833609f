#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_epoch.h"
#include "engine/ui/rect_transform_list.h"

namespace lc {

// Made or freed, it changes what the rects below its object are worked out from.
RectTransform::RectTransform() {
  ui::LayoutEpoch::Advance();
}

RectTransform::~RectTransform() {
  ui::LayoutEpoch::Advance();
  ui::RectTransformList::Remove(*this);
}

// Without a rect above it an element is placed against a zero-size rect at its parent's origin,
// so its anchoredPosition is simply its local position.
RectTransform::Frame RectTransform::FrameOf(const Transform* parent) {
  if (!parent) return {};
  const GameObject& go = parent->gameObject();
  if (const auto* rt = go.GetComponent<RectTransform>()) return {rt->rect().size(), rt->pivot()};
  if (const auto* canvas = go.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
    return {canvas->size(), Vec2(0.5f)};
  return {};
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin,
             "fraction of the parent rect, [0, 1] each");
  t.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax,
             "fraction of the parent rect, [0, 1] each");
  t.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot,
             "fraction of its own rect, (0.5, 0.5) is the centre");
  t.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta,
             "canvas units added to the anchors' span");
  t.Property("anchoredPosition", &RectTransform::anchoredPosition,
             &RectTransform::SetAnchoredPosition,
             "canvas units from the anchor reference point to the pivot");
}

Handle RectTransform::ParentHandle() const {
  const Transform* p = transform().parent();
  return p ? p->gameObject().handle() : Handle{};
}

Vec2 RectTransform::SizeIn(const Frame& parent) const {
  return parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
}

ui::Rect RectTransform::rect() const {
  if (!RectKept()) KeepRect();
  return rect_;
}

RectTransform::RectInputs RectTransform::ScalerInputs(RectInputs in, const CanvasScaler* scaler) {
  in.scaler = scaler;
  if (scaler) {
    in.scalerEnabled = scaler->enabled();
    in.scaleMode = static_cast<int>(scaler->uiScaleMode);
    in.referenceResolution = scaler->referenceResolution;
    in.match = scaler->matchWidthOrHeight;
    in.scaleFactor = scaler->scaleFactor;
  }
  return in;
}

bool RectTransform::RectKept() const {
  const RectInputs& in = rectInputs_;
  const Screen& screen = Screen::Current();
  // Makings, frees, anchors and sizes move the epoch; everything else is compared here.
  if (in.epoch != ui::LayoutEpoch::Now() || in.screenWidth != screen.width ||
      in.screenHeight != screen.height || in.parent != transform().parent())
    return false;
  if (in.canvas) {
    if (in.canvas->IsDestroying()) return false;
    // Whether a canvas above it is still there (a parent moved or was destroyed).
    if (in.parent && in.canvas->isRootCanvas() != in.rootCanvas) return false;
    if (in.rootCanvas) {
      if (in.scaler && in.scaler->IsDestroying()) return false;
      const RectInputs now = ScalerInputs(in, in.scaler);
      // A NaN field never compares equal: such a rect is worked out on every call.
      return now.scalerEnabled == in.scalerEnabled && now.scaleMode == in.scaleMode &&
             now.referenceResolution == in.referenceResolution && now.match == in.match &&
             now.scaleFactor == in.scaleFactor;
    }
  }
  if (in.parentRect) {
    if (in.parentRect->IsDestroying()) return false;
    in.parentRect->rect();  // brings the parent's kept rect up to date first
    return in.parentRect->rectVersion_ == in.parentVersion;
  }
  return !in.parentCanvas;
}

void RectTransform::KeepRect() const {
  RectInputs in;
  const Screen& screen = Screen::Current();
  in.epoch = ui::LayoutEpoch::Now();
  in.screenWidth = screen.width;
  in.screenHeight = screen.height;
  in.parent = transform().parent();
  in.canvas = GetComponent<Canvas>();
  in.rootCanvas = in.canvas && in.canvas->isRootCanvas();
  Vec2 size;
  if (in.rootCanvas) {
    in = ScalerInputs(in, in.canvas->GetComponent<CanvasScaler>());
    size = in.canvas->size();
  } else {
    Frame frame;
    if (in.parent) {
      const GameObject& parent = in.parent->gameObject();
      in.parentRect = parent.GetComponent<RectTransform>();
      if (in.parentRect) {
        frame = {in.parentRect->rect().size(), in.parentRect->pivot()};
        in.parentVersion = in.parentRect->rectVersion_;
      } else {
        in.parentCanvas = parent.GetComponent<Canvas>() != nullptr;
        frame = FrameOf(in.parent);
      }
    }
    size = SizeIn(frame);
  }
  const Vec2 min = -pivot_ * size;
  rect_ = {min.x, min.y, size.x, size.y};
  rectInputs_ = in;
  ++rectVersion_;
}

Vec2 RectTransform::AnchorReference(const Frame& parent) const {
  const Vec2 parentMin = -parent.pivot * parent.size;
  const Vec2 a = parentMin + anchorMin_ * parent.size;
  const Vec2 b = parentMin + anchorMax_ * parent.size;
  return a + (b - a) * pivot_;
}

Vec2 RectTransform::CurrentReference() const {
  // After a re-parent the local position is kept and measured against the new parent.
  if (!referenceKnown_ || ParentHandle() != referenceParent_) return AnchorReference();
  return lastReference_;
}

Vec2 RectTransform::anchoredPosition() const {
  return Vec2(transform().localPosition()) - CurrentReference();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  const Vec2 ref = AnchorReference();
  Vec3 local = transform().localPosition();
  local.x = ref.x + v.x;
  local.y = ref.y + v.y;
  transform().SetLocalPosition(local);
  MeasuredAgainst(ref, ParentHandle());
}

void RectTransform::SetAnchorMin(Vec2 v) {
  const Vec2 a = anchoredPosition();
  ui::LayoutEpoch::Advance();
  anchorMin_ = v;
  SetAnchoredPosition(a);
}

void RectTransform::SetAnchorMax(Vec2 v) {
  const Vec2 a = anchoredPosition();
  ui::LayoutEpoch::Advance();
  anchorMax_ = v;
  SetAnchoredPosition(a);
}

void RectTransform::SetPivot(Vec2 v) {
  const Vec2 a = anchoredPosition();
  ui::LayoutEpoch::Advance();
  pivot_ = v;
  SetAnchoredPosition(a);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  // The own reference point does not depend on the own size; children catch up in the pass.
  sizeDelta_ = v;
  ui::LayoutEpoch::Advance();
}

void RectTransform::Awake() {
  ui::RectTransformList::Add(*this);
  if (referenceKnown_) return;
  // Data that never set anchoredPosition means 0 (the pivot on its anchor reference), whatever
  // the parent's size: the stored local position is read as the anchored offset.
  const Vec2 offset(transform().localPosition());
  const Vec2 ref = AnchorReference();
  Vec3 local = transform().localPosition();
  local.x = ref.x + offset.x;
  local.y = ref.y + offset.y;
  transform().SetLocalPosition(local);
  MeasuredAgainst(ref, ParentHandle());
}

void RectTransform::OnEnable() {
  if (!referenceKnown_) return;
  // The passes it missed while hidden are made up for here rather than at the next pass, which
  // would move it after the code that showed it has placed it.
  const Handle parent = ParentHandle();
  const Vec2 ref = AnchorReference();
  if (Vec2(transform().localPosition()) == measuredLocal_) FollowReference(ref, parent);
  MeasuredAgainst(ref, parent);
}

void RectTransform::OnDisable() {
  // Shown, it was kept against this frame's rects, wherever code put it.
  measuredLocal_ = Vec2(transform().localPosition());
}

RectTransform::Frame RectTransform::ApplyLayout(const Frame& parentFrame) {
  const Handle parent = ParentHandle();
  const Vec2 ref = AnchorReference(parentFrame);
  if (referenceKnown_) FollowReference(ref, parent);
  MeasuredAgainst(ref, parent);
  return {SizeIn(parentFrame), pivot_};
}

void RectTransform::FollowReference(Vec2 ref, Handle parent) {
  if (parent != referenceParent_ || ref == lastReference_) return;
  Vec3 local = transform().localPosition();
  local.x += ref.x - lastReference_.x;
  local.y += ref.y - lastReference_.y;
  transform().SetLocalPosition(local);
}

void RectTransform::MeasuredAgainst(Vec2 ref, Handle parent) {
  lastReference_ = ref;
  referenceParent_ = parent;
  referenceKnown_ = true;
  measuredLocal_ = Vec2(transform().localPosition());
}

void RectTransform::GetWorldCorners(std::array<Vec3, 4>& out) const {
  const ui::Rect r = rect();
  const Transform& t = transform();
  // The matrix is read before the count: the count only moves for changes after a read.
  t.localToWorldMatrix();
  if (cornersRectVersion_ != rectVersion_ || cornersChanges_ != t.changeCount()) {
    corners_[0] = t.TransformPoint({r.x, r.y, 0});
    corners_[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    corners_[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners_[3] = t.TransformPoint({r.x + r.width, r.y, 0});
    cornersRectVersion_ = rectVersion_;
    cornersChanges_ = t.changeCount();
  }
  out = corners_;
}

ui::Rect RectTransform::screenRect() const {
  std::array<Vec3, 4> c;
  GetWorldCorners(c);
  Vec2 min(c[0]), max(c[0]);
  for (const Vec3& p : c) {
    min = glm::min(min, Vec2(p));
    max = glm::max(max, Vec2(p));
  }
  return ui::Rect::MinMax(min, max);
}

bool RectTransform::ContainsScreenPoint(Vec2 pixel) const {
  const Vec3 local = transform().InverseTransformPoint({pixel.x, pixel.y, 0});
  return rect().Contains(Vec2(local));
}

}  // namespace lc
