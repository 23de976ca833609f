#include "engine/ui/orientation_layout.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"

namespace lc {
namespace {

int ScreenShape() {
  const Screen& s = Screen::Current();
  return s.width > s.height ? 1 : 0;
}

}  // namespace

void OrientationLayout::Reflect(TypeBuilder<OrientationLayout>& t) {
  t.Field("portraitAnchorMin", &OrientationLayout::portraitAnchorMin);
  t.Field("portraitAnchorMax", &OrientationLayout::portraitAnchorMax);
  t.Field("portraitPosition", &OrientationLayout::portraitPosition, "anchored position");
  t.Field("portraitSize", &OrientationLayout::portraitSize, "size delta");
  t.Field("landscapeAnchorMin", &OrientationLayout::landscapeAnchorMin);
  t.Field("landscapeAnchorMax", &OrientationLayout::landscapeAnchorMax);
  t.Field("landscapePosition", &OrientationLayout::landscapePosition, "anchored position");
  t.Field("landscapeSize", &OrientationLayout::landscapeSize, "size delta");
}

void OrientationLayout::Apply() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const int shape = ScreenShape();
  const bool landscape = shape == 1;
  rt->SetAnchorMin(landscape ? landscapeAnchorMin : portraitAnchorMin);
  rt->SetAnchorMax(landscape ? landscapeAnchorMax : portraitAnchorMax);
  rt->SetSizeDelta(landscape ? landscapeSize : portraitSize);
  rt->SetAnchoredPosition(landscape ? landscapePosition : portraitPosition);
  applied_ = shape;
}

void OrientationLayout::Update() {
  if (ScreenShape() != applied_) Apply();
}

}  // namespace lc
