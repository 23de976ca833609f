#include "game/tutorial/stop_circle_toggle.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "game/tutorial/tutorial_colors.h"

namespace lc {

void StopCircleToggle::Reflect(TypeBuilder<StopCircleToggle>& t) {
  t.Method("ToggleOn", &StopCircleToggle::ToggleOn);
  t.Method("ToggleOff", &StopCircleToggle::ToggleOff);
}

void StopCircleToggle::Start() {
  Gather();
}

// The stop flag may switch a ring before the ring's own first frame.
void StopCircleToggle::Gather() {
  if (gathered_) return;
  std::vector<SpriteRenderer*> found;
  gameObject().GetComponentsInChildren(found, true);
  circleRenderers.clear();
  for (SpriteRenderer* r : found) circleRenderers.emplace_back(r);
  gathered_ = true;
}

void StopCircleToggle::ToggleOn() {
  Gather();
  for (const Ref<SpriteRenderer>& r : circleRenderers)
    if (SpriteRenderer* s = r.Get()) s->color = tutorial::kGreen;
}

void StopCircleToggle::ToggleOff() {
  Gather();
  for (const Ref<SpriteRenderer>& r : circleRenderers)
    if (SpriteRenderer* s = r.Get()) s->color = tutorial::kGray;
}

bool StopCircleToggle::IsOn() const {
  const SpriteRenderer* s = circleRenderers.empty() ? nullptr : circleRenderers.front().Get();
  return s && s->color == tutorial::kGreen;
}

}  // namespace lc
