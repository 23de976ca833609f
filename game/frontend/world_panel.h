#pragma once
// A menu panel that stands at a place of the world instead of on the screen: as the camera
// slides sideways, the panel slides across the screen with it, a whole screen width for each
// `unitsPerScreen` of the camera's travel. The main menu sits at x 0, the settings panel at
// +cameraOffset and the extras at -cameraOffset, so the menu's camera slides carry the panels.
//
// On an element its own anchored position moves; on a root canvas (which always covers the
// screen) its children's do.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class RectTransform;

class WorldPanel : public Behaviour {
 public:
  float worldX = 0;             // the camera's x at which the panel is centred on the screen
  float unitsPerScreen = 5.5f;  // camera travel that moves the panel one screen width (> 0)

  void Awake() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<WorldPanel>& t);

 private:
  struct Moved {
    Ref<RectTransform> rect;
    Vec2 base{0};
  };
  std::vector<Moved> moved_;
  Ref<GameObject> camera_;
  float lastShift_ = 0;
};

}  // namespace lc
