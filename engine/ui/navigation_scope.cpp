#include "engine/ui/navigation_scope.h"

#include "engine/ui/button.h"

namespace lc {

void NavigationScope::Reflect(TypeBuilder<NavigationScope>& t) {
  t.Field("backButton", &NavigationScope::backButton, "pressed by Escape and the pad's B");
  t.Field("firstSelected", &NavigationScope::firstSelected, "selected when navigation starts");
  t.Field("priority", &NavigationScope::priority, "the highest active scope takes the keys");
}

}  // namespace lc
