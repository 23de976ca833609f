#include "engine/ui/navigation_scope.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace lc {

void NavigationScope::Reflect(TypeBuilder<NavigationScope>& t) {
  t.Field("backButton", &NavigationScope::backButton, "pressed by Escape and a pad's back");
  t.Field("priority", &NavigationScope::priority, "the highest active scope takes back");
}

NavigationScope* NavigationScope::Leading() {
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  std::vector<NavigationScope*> scopes;
  world->FindObjectsOfType(scopes, false);
  NavigationScope* best = nullptr;
  for (NavigationScope* s : scopes)
    if (s->isActiveAndEnabled() && (!best || s->priority >= best->priority)) best = s;
  return best;
}

void NavigationScope::Update() {
  const Input* input = Input::CurrentOrNull();
  if (!input || !input->backPressed() || Leading() != this) return;
  if (Button* b = backButton.Get()) b->Click();
}

}  // namespace lc
