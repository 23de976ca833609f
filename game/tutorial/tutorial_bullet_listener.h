#pragma once
// Watches the player's progress from the shooting lesson to the kill feedback and enters the
// director's steps that wait for it: the ammunition counter's reading (25 after five shots, 30
// after the reload, 0 once automatic fire has emptied the clip), the gun's fire mode, the
// dodge starting and ending, the tutorial enemy coming into view and dying. Each check fires
// once, and only after the one before it; two can fire in the same frame.
//
// Sits beside the TutorialManager. An empty counter is the active layout's "Ammo Counter"; an
// empty hero the object tagged "Player".
#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class CharacterMotor;
class Text;
class TutorialManager;

class TutorialBulletListener : public Behaviour {
 public:
  Ref<Text> bulletCounter;
  Ref<CharacterMotor> heroMotor;

  // Which of the nine checks have fired, in their order.
  enum Check {
    kSemiAuto,
    kReload,
    kAutoFire,
    kAutoFireShoot,
    kPistol,
    kAbility,
    kAbilityFinished,
    kEnemyApproach,
    kEnemyKill,
    kCheckCount
  };
  bool done(Check c) const { return done_[c]; }

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<TutorialBulletListener>& t);

 private:
  Ref<TutorialManager> tutorialMgn;
  std::array<bool, kCheckCount> done_{};
};

}  // namespace lc
