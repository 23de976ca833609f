#pragma once
// The tap-to-kill marker of one enemy: until the first kill of the match, a visible enemy shows
// a symbol over its body on the active HUD's "Popups" that invites a tap. The marker is taken
// from the scene's PopupSymbolManager and given back at the first kill, at the match end or at
// the enemy's death, never to be taken again by that copy.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class AIController;
class CharacterMotor;
class EnemySpawn;
class GameManager;
class PopupSymbolManager;

class TapToKillPopupManager : public Behaviour {
 public:
  bool expired = false;
  bool portrait = true;
  Ref<GameObject> popup;
  Ref<GameObject> canvas;
  Ref<PopupSymbolManager> symbolMgn;
  Ref<CharacterMotor> myMotor;
  Ref<AIController> myAI;
  Ref<GameManager> gameManager;
  Ref<EnemySpawn> spawner;

  void OnDead() { expired = true; }

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<TapToKillPopupManager>& t);

 private:
  void Take();
  void GiveBack();
  bool given_ = false;  // the marker went back: this copy never takes one again
};

}  // namespace lc
