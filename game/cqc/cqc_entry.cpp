#include "game/cqc/cqc_entry.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/cqc/cqc_control.h"
#include "game/motor/character_motor.h"

namespace lc {

void CQCEntry::Reflect(TypeBuilder<CQCEntry>& t) {
  t.Field("inCQC", &CQCEntry::inCQC, "an encounter is running");
  t.Field("cqcMinigame", &CQCEntry::cqcMinigame, "the object named \"CQC\"");
}

void CQCEntry::Start() {
  if (!cqcMinigame) cqcMinigame.Set(World::Current().Find("CQC"));
  motor.Set(GetComponent<CharacterMotor>());
}

void CQCEntry::OnCollisionEnter(const Collision& collision) {
  if (!collision.collider || !enabled()) return;
  GameObject& other = collision.collider->gameObject();
  if (other.tag() != "Enemy") return;
  const CharacterMotor* enemyMotor = other.GetComponent<CharacterMotor>();
  if (!enemyMotor || !enemyMotor->IsAlive || inCQC) return;
  CharacterMotor* own = motor.Get();
  if (!own || own->inDodge || !own->IsAlive) return;
  GameObject* cqc = cqcMinigame.Get();
  CQCControl* control = cqc ? cqc->GetComponent<CQCControl>() : nullptr;
  if (!control) return;
  inCQC = true;
  own->inCombat = true;
  control->StartCQC(gameObject(), other);
}

}  // namespace lc
