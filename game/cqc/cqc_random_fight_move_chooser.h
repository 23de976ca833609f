#pragma once
// On the fight-pose display: shows one of its fighting poses, chosen at random.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class GameObject;

class CQCRandomFightMoveChooser : public Behaviour {
 public:
  std::vector<Ref<GameObject>> fightPoses;  // one object per pose; designer setting

  // Hides every pose and shows one, each as likely as the others (the last one included).
  void Scramble();
  // The pose Scramble showed last; -1 before the first or without poses.
  int chosen() const { return chosen_; }

  void Start() override;

  static void Reflect(TypeBuilder<CQCRandomFightMoveChooser>& t);

 private:
  int chosen_ = -1;
};

}  // namespace lc
