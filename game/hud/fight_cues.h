#pragma once
// What the HUD says about the fight at a glance: that the player is in cover, that the game runs
// in slow motion, and by how much the score just changed (a stray shot's penalty shown where the
// score is, in red; a kill's points in gold).
//
// Put it on a HUD layout's root. It finds the player (tagged "Player") and the ScoreManager of
// the object named "GameManager" on its first frame. The change of the score stays up for
// `changeSeconds` of real time (slow motion does not hold it longer), and changes that come
// while it is up add up.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class CharacterMotor;
class GameObject;
class ScoreManager;
class Text;

class FightCues : public Behaviour {
 public:
  // ---- designer fields
  Ref<GameObject> coverCue;       // shown while the player is alive and in cover
  Ref<GameObject> slowMotionCue;  // shown while time runs slower than normal (not paused)
  Ref<Text> scoreChange;          // "+1500" or "-300", beside the score
  float changeSeconds = 1.2f;     // real seconds a change stays up
  Vec4 gainColor{1.0f, 0.82f, 0.25f, 1};
  Vec4 lossColor{1.0f, 0.25f, 0.2f, 1};

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<FightCues>& t);

 private:
  void Show(GameObject* cue, bool on);
  void ShowChange(int change);

  Ref<CharacterMotor> player_;
  Ref<ScoreManager> score_;
  int lastScore_ = 0;
  int shownChange_ = 0;
  float changeLeft_ = 0;
};

}  // namespace lc
