#pragma once
// Shows a fighting pose behind the puzzle, on the play area. It makes one copy of the pose
// display when it starts; the panel's opening animation ("OnShowCQCAnimation") shows the copy
// with a pose chosen afresh, and the puzzle's clearing ("OnPanelClosed") hides it.
#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class GameObject;
namespace data {
class Prefab;
}

class CQCAnimationListener : public Behaviour {
 public:
  AssetRef<data::Prefab> fightPose;  // the pose display, with a CQCRandomFightMoveChooser
  Ref<GameObject> fightPoseClone;    // the copy made at start

  void Awake() override;
  void OnShowCQCAnimation();
  void OnPanelClosed();

  static void Reflect(TypeBuilder<CQCAnimationListener>& t);
};

}  // namespace lc
