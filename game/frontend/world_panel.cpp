#include "game/frontend/world_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace lc {
namespace {

// The root canvas above (or on) `object`, whose width in canvas units is one screen.
const Canvas* RootCanvasOf(const GameObject& object) {
  const Canvas* root = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (const auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

}  // namespace

void WorldPanel::Reflect(TypeBuilder<WorldPanel>& t) {
  t.Field("worldX", &WorldPanel::worldX, "camera x at which the panel is centred");
  t.Field("unitsPerScreen", &WorldPanel::unitsPerScreen, "camera travel per screen width, > 0");
}

void WorldPanel::Awake() {
  moved_.clear();
  const auto* canvas = GetComponent<Canvas>();
  if (canvas && canvas->isRootCanvas()) {
    for (Transform* child : transform().children())
      if (auto* rt = child->gameObject().GetComponent<RectTransform>())
        moved_.push_back({Ref<RectTransform>(rt), rt->anchoredPosition()});
  } else if (auto* rt = GetComponent<RectTransform>()) {
    moved_.push_back({Ref<RectTransform>(rt), rt->anchoredPosition()});
  }
}

void WorldPanel::LateUpdate() {
  if (!camera_) camera_ = World::Current().FindWithTag("MainCamera");
  const GameObject* camera = camera_.Get();
  const Canvas* canvas = RootCanvasOf(gameObject());
  if (!camera || !canvas || unitsPerScreen <= 0) return;
  const float shift =
      (worldX - camera->transform().position().x) / unitsPerScreen * canvas->size().x;
  if (shift == lastShift_) return;  // nothing moved: leave the layout alone
  lastShift_ = shift;
  for (const Moved& m : moved_)
    if (RectTransform* rt = m.rect.Get()) rt->SetAnchoredPosition(m.base + Vec2(shift, 0));
}

}  // namespace lc
