#pragma once
// Visits the graphics of a canvas in drawing order (parents before children, siblings and
// components in order) with the canvas groups above each one added up. Inactive objects and
// disabled graphics are skipped. Used by drawing and by hit tests, so both agree on what is on
// top.
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace lc::ui {

namespace detail {
template <class Fn>
void WalkGraphics(const GameObject& go, GroupState state, Fn& fn) {
  if (!go.activeInHierarchy() || go.IsDestroying()) return;
  // Most objects carry neither: the object's own lookup answers that without a cast per
  // component (it skips destroyed components, as the loops do).
  if (go.GetComponent<CanvasGroup>()) {
    for (const auto& c : go.components()) {
      const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled() || g->IsDestroying()) continue;
      if (g->ignoreParentGroups) state = GroupState{};
      state.alpha *= g->alpha;
      state.interactable = state.interactable && g->interactable;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
  }
  if (go.GetComponent<Graphic>()) {
    for (const auto& c : go.components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (graphic && graphic->enabled() && !graphic->IsDestroying()) fn(*graphic, state);
    }
  }
  for (const Transform* child : go.transform().children())
    WalkGraphics(child->gameObject(), state, fn);
}
}  // namespace detail

template <class Fn>
void ForEachGraphic(const Canvas& canvas, Fn&& fn) {
  detail::WalkGraphics(canvas.gameObject(), GroupState{}, fn);
}

}  // namespace lc::ui
