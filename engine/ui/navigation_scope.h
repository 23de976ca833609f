#pragma once
// A panel the keyboard and a gamepad can work: while it is the leading active scope, the arrows,
// the D-pad and the left stick move the EventSystem's selected object to the nearest
// interactable button below it in that direction, Tab (Shift+Tab) to the next (previous) one in
// reading order, Enter or the pad's A presses the selected button, and Escape or B presses
// `backButton`. The leading scope is the active one with the highest priority; among equals,
// the one met last (a screen opened over another is built after it).
//
// A panel without a scope takes no keys, so a running match keeps its arrows and pad buttons.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace lc {

class Button;

class NavigationScope : public Behaviour {
 public:
  static void Reflect(TypeBuilder<NavigationScope>& t);

  Ref<Button> backButton;     // none: back is left to others (a match's pause, say)
  Ref<Button> firstSelected;  // where navigation starts; none: the top-left button
  int priority = 0;
};

}  // namespace lc
