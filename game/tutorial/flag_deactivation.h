#pragma once
// A movement flag of the tutorial: it turns on the spot until the player runs through it, then
// disappears, leaving its ring on the floor gray. Reactivating the flag sets it up again.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class Collider;

class FlagDeactivation : public Behaviour {
 public:
  static constexpr float kTurnSpeed = 45;  // degrees per second of game time

  Ref<GameObject> circle;  // the ring under the flag (a sprite renderer)
  bool crossed = false;

  void TurnGray();

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Reflect(TypeBuilder<FlagDeactivation>& t);

 private:
  void ShowFlag(bool shown);
  Vec4 originalCircleColor{0, 1, 0, 1};
};

}  // namespace lc
