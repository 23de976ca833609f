#include "game/cqc/cqc_animation_listener.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/data/instantiate.h"
#include "engine/data/prefab.h"
#include "game/cqc/cqc_messages.h"
#include "game/cqc/cqc_random_fight_move_chooser.h"

namespace lc {

void CQCAnimationListener::Reflect(TypeBuilder<CQCAnimationListener>& t) {
  t.Field("fightPose", &CQCAnimationListener::fightPose, "prefab of the fight-pose display");
  t.On(kOnShowCQCAnimation, &CQCAnimationListener::OnShowCQCAnimation);
  t.On(kOnPanelClosed, &CQCAnimationListener::OnPanelClosed);
}

// Made when the play area first wakes, which the panel's owner arranges before any encounter,
// so that no encounter makes a copy.
void CQCAnimationListener::Awake() {
  if (fightPoseClone || !fightPose) return;
  GameObject* copy = data::Instantiate(*fightPose.get(), &transform());
  if (!copy) return;
  copy->SetActive(false);
  fightPoseClone.Set(copy);
}

void CQCAnimationListener::OnShowCQCAnimation() {
  GameObject* copy = fightPoseClone.Get();
  if (!copy) return;
  copy->SetActive(false);
  if (auto* chooser = copy->GetComponent<CQCRandomFightMoveChooser>()) chooser->Scramble();
  copy->transform().SetParent(&transform(), false);
  copy->transform().SetLocalPosition(Vec3(0));
  // Behind the nodes and lines, which are children of the same play area.
  copy->transform().SetAsFirstSibling();
  copy->SetActive(true);
}

void CQCAnimationListener::OnPanelClosed() {
  if (GameObject* copy = fightPoseClone.Get()) copy->SetActive(false);
}

}  // namespace lc
