#include "game/tutorial/flags_listener.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "game/tutorial/flag_deactivation.h"
#include "game/tutorial/tutorial_manager.h"

namespace lc {

void FlagsListener::Reflect(TypeBuilder<FlagsListener>& t) {
  t.Field("moveTutorialDone", &FlagsListener::moveTutorialDone, "every flag has been crossed");
  t.Field("mgn", &FlagsListener::mgn, "the tutorial director");
}

void FlagsListener::OnEnable() {
  moveTutorialDone = false;
}

void FlagsListener::Start() {
  moveFlags.clear();
  for (const Transform* child : transform().children()) {
    const GameObject& flag = child->gameObject();
    if (!flag.activeSelf()) continue;
    if (auto* f = flag.GetComponent<FlagDeactivation>()) moveFlags.emplace_back(f);
  }
}

void FlagsListener::Update() {
  if (moveFlags.empty()) return;
  for (const Ref<FlagDeactivation>& flag : moveFlags) {
    if (!flag || !flag->crossed) {
      moveTutorialDone = false;
      return;
    }
  }
  if (moveTutorialDone) return;
  moveTutorialDone = true;
  if (TutorialManager* director = mgn.Get()) director->MoveTutorialDone();
}

}  // namespace lc
