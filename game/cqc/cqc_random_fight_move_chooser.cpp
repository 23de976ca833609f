#include "game/cqc/cqc_random_fight_move_chooser.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/type_builder.h"

namespace lc {

void CQCRandomFightMoveChooser::Reflect(TypeBuilder<CQCRandomFightMoveChooser>& t) {
  t.Field("fightPoses", &CQCRandomFightMoveChooser::fightPoses, "one object per fighting pose");
  t.Method("Scramble", &CQCRandomFightMoveChooser::Scramble);
}

void CQCRandomFightMoveChooser::Start() {
  Scramble();
}

void CQCRandomFightMoveChooser::Scramble() {
  for (const Ref<GameObject>& pose : fightPoses)
    if (GameObject* p = pose.Get()) p->SetActive(false);
  if (fightPoses.empty()) {
    chosen_ = -1;
    return;
  }
  // The upper end of an integer range is left out: the count, not count - 1, so the last pose
  // can be chosen too.
  chosen_ = Random::Range(0, static_cast<int>(fightPoses.size()));
  if (GameObject* p = fightPoses[static_cast<std::size_t>(chosen_)].Get()) p->SetActive(true);
}

}  // namespace lc
