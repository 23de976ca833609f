#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/layout_epoch.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace lc {

// Made or freed, either changes what the rects below its object are worked out from.
Canvas::Canvas() {
  ui::LayoutEpoch::Advance();
}

Canvas::~Canvas() {
  ui::LayoutEpoch::Advance();
}

CanvasScaler::CanvasScaler() {
  ui::LayoutEpoch::Advance();
}

CanvasScaler::~CanvasScaler() {
  ui::LayoutEpoch::Advance();
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode, "ScreenSpaceOverlay");
  t.Field("sortingOrder", &Canvas::sortingOrder, "root canvases draw in rising order");
}

bool Canvas::isRootCanvas() const {
  for (const Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

float Canvas::scaleFactor() const {
  const Screen& screen = Screen::Current();
  if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    return scaler->ComputeScale({float(screen.width), float(screen.height)});
  return 1;
}

Vec2 Canvas::size() const {
  const Screen& screen = Screen::Current();
  return Vec2(float(screen.width), float(screen.height)) / scaleFactor();
}

void Canvas::ApplyRootLayout() {
  const Screen& screen = Screen::Current();
  const float s = scaleFactor();
  const auto* rt = GetComponent<RectTransform>();
  const Vec2 pivot = rt ? rt->pivot() : Vec2(0.5f);
  Transform& t = transform();
  // Setting a value a transform already has still marks everything below it moved, which
  // would make every element's world matrix and kept corners be worked out again each frame.
  // So each value is set only when what the setter would store differs.
  const Vec3 scale{s, s, 1};
  if (!(t.localScale() == scale)) t.SetLocalScale(scale);
  const Quat rotation(1, 0, 0, 0);
  const Transform* parent = t.parent();
  const Quat localRotation =
      glm::normalize(parent ? glm::inverse(parent->rotation()) * rotation : rotation);
  if (!(t.localRotation() == localRotation)) t.SetRotation(rotation);
  const Vec3 position{pivot.x * float(screen.width), pivot.y * float(screen.height), 0};
  const Vec3 localPosition = parent ? parent->InverseTransformPoint(position) : position;
  if (!(t.localPosition() == localPosition)) t.SetPosition(position);
}

void Canvas::OnEnable() {
  // Shown after the screen changed, it is placed for the new screen now: code that shows it
  // and puts an element below it at a screen point goes through this placement.
  if (isRootCanvas()) ApplyRootLayout();
  if (UiSystem* ui = UiSystem::CurrentOrNull()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::CurrentOrNull()) ui->RemoveCanvas(*this);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode, "ConstantPixelSize or ScaleWithScreenSize");
  t.Field("referenceResolution", &CanvasScaler::referenceResolution,
          "pixels the layout was made for, > 0 each");
  t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight,
          "0 follows the width, 1 the height, [0, 1]");
  t.Field("scaleFactor", &CanvasScaler::scaleFactor, "pixels per unit, > 0 (ConstantPixelSize)");
}

float CanvasScaler::ComputeScale(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * m);
}

}  // namespace lc
