#pragma once
// The countdown of a close-quarters encounter, on the panel's timer text. It runs in real time
// while the world crawls at the encounter's time scale, shows seconds and milliseconds
// ("4.350"), and fails the encounter when it reaches zero. It waits while the game is paused
// (time scale 0) and stops once the puzzle is solved.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class CQCControl;
class Text;

// "{seconds}.{milliseconds in three digits}" of a countdown in milliseconds, truncated to whole
// milliseconds; a value below zero reads as 0.000. Written into `buffer`, which the view shows.
std::string_view FormatCountdown(float milliseconds, char (&buffer)[24]);

class CQCTime : public Behaviour {
 public:
  float _miniGameTime = -1;         // ms of real time left; -1 when no countdown runs
  bool firstPass = false;           // the countdown has shown its first frame
  bool challengeCompleted = false;  // the puzzle is solved: the countdown stops

  // A new countdown of `milliseconds`, whose first frame shows the full time.
  void Begin(float milliseconds);
  // The game is paused, and with it the encounter this countdown belongs to.
  bool Paused() const;

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<CQCTime>& t);

 private:
  Ref<Text> text_;
  Ref<CQCControl> control_;  // on this object or above it
};

}  // namespace lc
