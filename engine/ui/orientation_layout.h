#pragma once
// Two placements of one UI element, for a portrait and a landscape screen: whenever the screen
// turns (wider than tall or not), the element's RectTransform takes the matching anchors,
// position and size. One tree of menus then serves both orientations.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"

namespace lc {

class OrientationLayout : public Behaviour {
 public:
  static void Reflect(TypeBuilder<OrientationLayout>& t);

  Vec2 portraitAnchorMin{0.5f}, portraitAnchorMax{0.5f};
  Vec2 portraitPosition{0}, portraitSize{100};
  Vec2 landscapeAnchorMin{0.5f}, landscapeAnchorMax{0.5f};
  Vec2 landscapePosition{0}, landscapeSize{100};

  // Places the element for the screen as it is now.
  void Apply();

  void Awake() override { Apply(); }
  void OnEnable() override { Apply(); }
  void Update() override;

 private:
  int applied_ = -1;  // 0 portrait, 1 landscape, -1 not yet placed
};

}  // namespace lc
