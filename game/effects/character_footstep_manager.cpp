#include "game/effects/character_footstep_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "game/ai/ai_controller.h"
#include "game/effects/footprint_manager.h"
#include "game/motor/motor_messages.h"

namespace lc {

void CharacterFootstepManager::Reflect(TypeBuilder<CharacterFootstepManager>& t) {
  t.On(kOnFootstep, &CharacterFootstepManager::OnFootstep);
}

void CharacterFootstepManager::Start() {
  FindReferences();
}

void CharacterFootstepManager::FindReferences() {
  if (referencesFound_) return;
  referencesFound_ = true;
  aiController.Set(GetComponent<AIController>());
  if (const GameObject* manager = World::Current().Find("GameManager"))
    footMgn.Set(manager->GetComponent<FootprintManager>());
}

void CharacterFootstepManager::OnFootstep() {
  FindReferences();
  const AIController* ai = aiController.Get();
  FootprintManager* prints = footMgn.Get();
  if (!ai || ai->isVisible || !prints) return;
  const Vec3 at = transform().position();
  const Vec3 angles = transform().eulerAngles();
  if (!prints->Place(Vec3(at.x + _lastFoot * kSide, at.y + kAboveFloor, at.z),
                     Vec3(angles.x + 90, angles.y, angles.z)))
    return;
  _lastFoot = -_lastFoot;
}

}  // namespace lc
