#pragma once
// The running score on the HUD: shows the ScoreManager's score, from the first frame on and
// after every frame's update.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class GameObject;
class ScoreManager;
class Text;

class ScoreUpdater : public Behaviour {
 public:
  Ref<GameObject> gameManager;  // the level's "GameManager" (designer)
  Ref<Text> scoreLabel;         // the HUD label (designer)

  void Start() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<ScoreUpdater>& t);

 private:
  void Show();
  Ref<ScoreManager> scoreManager_;
};

}  // namespace lc
