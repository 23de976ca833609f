#pragma once
// Fades and gates a whole branch of UI: its alpha multiplies the alpha of every graphic below
// it, `interactable` false makes every button below it ignore presses, and `blocksRaycasts`
// false lets presses pass through the graphics below it to what lies under them.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace lc {

class CanvasGroup : public Behaviour {
 public:
  static void Reflect(TypeBuilder<CanvasGroup>& t);

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one no longer apply below it.
  bool ignoreParentGroups = false;
};

// What the canvas groups above an object (and on it) add up to.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
// Walks the object and its ancestors (enabled groups of active objects).
GroupState GroupStateOf(const GameObject& object);

}  // namespace lc
