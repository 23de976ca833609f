#include "engine/ui/ui_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/navigation_scope.h"
#include "engine/ui/rect_transform.h"

namespace lc::ui {
namespace {

Vec2 CentreOf(const Button& b) {
  const RectTransform* rt = b.GetComponent<RectTransform>();
  if (!rt) return Vec2(0);
  const Rect r = rt->screenRect();
  return Vec2(r.x + r.width / 2, r.y + r.height / 2);
}

}  // namespace

NavigationScope* LeadingScope() {
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  std::vector<NavigationScope*> scopes;
  world->FindObjectsOfType(scopes, false);
  NavigationScope* best = nullptr;
  for (NavigationScope* s : scopes)
    if (s->isActiveAndEnabled() && (!best || s->priority >= best->priority)) best = s;
  return best;
}

void NavigableButtons(const NavigationScope& scope, std::vector<Button*>& out) {
  out.clear();
  scope.gameObject().GetComponentsInChildren(out, false);
  std::erase_if(out, [](Button* b) { return !b->IsInteractable(); });
  // Rows a few pixels apart still read as one row.
  std::stable_sort(out.begin(), out.end(), [](Button* a, Button* b) {
    const Vec2 pa = CentreOf(*a), pb = CentreOf(*b);
    if (std::abs(pa.y - pb.y) > 4) return pa.y > pb.y;
    return pa.x < pb.x;
  });
}

Button* NextInDirection(const Button& from, Vec2 direction,
                        const std::vector<Button*>& candidates) {
  const Vec2 origin = CentreOf(from);
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : candidates) {
    if (b == &from) continue;
    const Vec2 d = CentreOf(*b) - origin;
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1) continue;  // not that way
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    // Straight ahead beats diagonal: sideways distance counts double.
    const float score = along + 2 * across;
    if (score < bestScore) bestScore = score, best = b;
  }
  return best;
}

}  // namespace lc::ui
