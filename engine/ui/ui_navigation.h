#pragma once
// Choosing the next button for the keyboard and gamepad (used by the EventSystem).
#include <vector>

#include "engine/core/math.h"

namespace lc {

class Button;
class NavigationScope;

namespace ui {

// The leading active scope of the world, or null.
NavigationScope* LeadingScope();
// The interactable buttons below `scope`, in reading order (top to bottom, then left to right).
void NavigableButtons(const NavigationScope& scope, std::vector<Button*>& out);
// The button of `candidates` nearest to `from` in `direction` (a unit step: (0, 1) is up), or
// null when none lies that way.
Button* NextInDirection(const Button& from, Vec2 direction, const std::vector<Button*>& candidates);

}  // namespace ui
}  // namespace lc
