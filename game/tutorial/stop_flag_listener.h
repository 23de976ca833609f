#pragma once
// A stop flag of the tutorial: three rings on the floor turn green one by one while something
// stands in its trigger without a break (the inner after innerTimeToStay seconds of game time,
// and so on); when the outer one does, "Critical" plays and the director's object is sent the
// step named eventName, once per activation. Leaving turns the rings gray and starts over.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class Collider;
class StopCircleToggle;
class TutorialManager;

class StopFlagListener : public Behaviour {
 public:
  float innerTimeToStay = 0.5f;
  float middleTimeToStay = 1.0f;
  float outerTimeToStay = 1.5f;
  bool active = false;
  bool completed = false;
  Ref<StopCircleToggle> inner;
  Ref<StopCircleToggle> middle;
  Ref<StopCircleToggle> outer;
  std::string eventName;  // the director's step to enter
  Ref<TutorialManager> mgn;

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Reflect(TypeBuilder<StopFlagListener>& t);

 private:
  double entryTime = 0;
};

}  // namespace lc
