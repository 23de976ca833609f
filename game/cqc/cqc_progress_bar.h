#pragma once
// The time bar of a close-quarters encounter: a rect whose upper anchor follows the countdown,
// so it shrinks from full to empty as the time runs out. It takes the countdown's value when
// that value starts moving as the full length; a pause (time scale 0) holds the bar where it is
// rather than making the value it resumes from the new full length.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class CQCTime;
class RectTransform;

class CQCProgressBar : public Behaviour {
 public:
  Ref<CQCTime> cqcTime;  // designer setting
  bool frozen = true;
  float currentTime = 0;           // the countdown's value seen last frame
  float progressStartingTime = 0;  // the countdown's value when it started moving

  // The bar's length, 0 to 1: the countdown `t` over its starting value.
  static float Fraction(float t, float startingTime);

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<CQCProgressBar>& t);

 private:
  Ref<RectTransform> rect_;
};

}  // namespace lc
