#pragma once
// On the parent of the tutorial's movement flags: tells the director once every flag has been
// run through, in whatever order. Without flags it never does.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class FlagDeactivation;
class TutorialManager;

class FlagsListener : public Behaviour {
 public:
  bool moveTutorialDone = false;
  Ref<TutorialManager> mgn;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<FlagsListener>& t);

 private:
  std::vector<Ref<FlagDeactivation>> moveFlags;
};

}  // namespace lc
