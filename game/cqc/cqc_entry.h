#pragma once
// On the player's character: a living enemy that runs into the player starts a close-quarters
// encounter on the object named "CQC", unless one is running, the player is dodging or this
// component is disabled.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class CharacterMotor;
class GameObject;

class CQCEntry : public Behaviour {
 public:
  Ref<GameObject> cqcMinigame;  // the object named "CQC", on the first frame
  Ref<CharacterMotor> motor;    // the player's own
  bool inCQC = false;           // an encounter is running

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;

  static void Reflect(TypeBuilder<CQCEntry>& t);
};

}  // namespace lc
