#include "game/cqc/cqc_progress_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/rect_transform.h"
#include "game/cqc/cqc_time.h"

namespace lc {

void CQCProgressBar::Reflect(TypeBuilder<CQCProgressBar>& t) {
  t.Field("cqcTime", &CQCProgressBar::cqcTime, "object with the encounter's CQCTime");
  t.Field("frozen", &CQCProgressBar::frozen);
  t.Field("currentTime", &CQCProgressBar::currentTime);
  t.Field("progressStartingTime", &CQCProgressBar::progressStartingTime);
}

float CQCProgressBar::Fraction(float t, float startingTime) {
  if (!(startingTime > 0) || !(t > 0)) return 0;
  return t >= startingTime ? 1.0f : t / startingTime;
}

void CQCProgressBar::Awake() {
  rect_.Set(GetComponent<RectTransform>());
}

void CQCProgressBar::Update() {
  const CQCTime* timer = cqcTime.Get();
  if (!timer) return;
  const float t = timer->_miniGameTime;
  if (frozen && t != currentTime) {
    frozen = false;
    progressStartingTime = t;
  } else if (t == currentTime && !timer->Paused()) {
    frozen = true;
  }
  currentTime = t;
  if (RectTransform* rect = rect_.Get())
    rect->SetAnchorMax(Vec2(Fraction(t, progressStartingTime), 1));
}

}  // namespace lc
