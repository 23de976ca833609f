#pragma once
// On each enemy: while the enemy is hidden from the player's view, each of its footsteps
// ("OnFootstep", from its motor's walk) leaves a print on the floor, left and right by turns,
// 0.1 m to either side along the world x axis. Visible enemies leave none.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class AIController;
class FootprintManager;

class CharacterFootstepManager : public Behaviour {
 public:
  static constexpr float kSide = 0.1f;  // metres along world x
  static constexpr float kAboveFloor = 0.01f;

  void OnFootstep();
  float nextSide() const { return _lastFoot; }

  void Start() override;

  static void Reflect(TypeBuilder<CharacterFootstepManager>& t);

 private:
  void FindReferences();

  Ref<AIController> aiController;
  Ref<FootprintManager> footMgn;
  float _lastFoot = 1;
  bool referencesFound_ = false;
};

}  // namespace lc
