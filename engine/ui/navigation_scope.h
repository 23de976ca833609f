#pragma once
// A panel's "back": while the panel is the leading active scope, Escape, the system back button
// and a gamepad's back (see event_system.h) press its `backButton`. The leading scope is the
// active one with the highest priority; among equals, the one met last in the world (a screen
// opened over another is built after it).
//
// A panel without a scope leaves "back" to whoever else reads it (a running match's pause).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace lc {

class Button;

class NavigationScope : public Behaviour {
 public:
  static void Reflect(TypeBuilder<NavigationScope>& t);

  Ref<Button> backButton;  // none: back does nothing while this panel leads
  int priority = 0;

  // The leading active scope of the world, or null.
  static NavigationScope* Leading();

  void Update() override;
};

}  // namespace lc
