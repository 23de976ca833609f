#include "game/cqc/cqc_time.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "game/cqc/cqc_control.h"

namespace lc {

std::string_view FormatCountdown(float milliseconds, char (&buffer)[24]) {
  // Bounded before the conversion: a float beyond int's range converts to undefined values.
  const float clamped = milliseconds > 0 ? (milliseconds < 2e9f ? milliseconds : 2e9f) : 0;
  const int whole = static_cast<int>(clamped);
  const int n = std::snprintf(buffer, sizeof buffer, "%d.%03d", whole / 1000, whole % 1000);
  return {buffer, n > 0 ? static_cast<std::size_t>(n) : 0};
}

void CQCTime::Reflect(TypeBuilder<CQCTime>& t) {
  t.Field("_miniGameTime", &CQCTime::_miniGameTime, "milliseconds left; -1: no countdown");
  t.Field("firstPass", &CQCTime::firstPass);
  t.Field("challengeCompleted", &CQCTime::challengeCompleted);
}

void CQCTime::Awake() {
  text_.Set(GetComponent<Text>());
  control_.Set(gameObject().GetComponentInParent<CQCControl>());
}

void CQCTime::Begin(float milliseconds) {
  _miniGameTime = milliseconds;
  firstPass = false;
  challengeCompleted = false;
}

bool CQCTime::Paused() const {
  const CQCControl* control = control_.Get();
  return control ? control->Paused() : Time::timeScale() <= 0;
}

void CQCTime::Update() {
  if (_miniGameTime < 0 || challengeCompleted) return;
  // At full speed no encounter runs; while the game is paused the encounter waits.
  if (Time::timeScale() >= 1 || Paused()) return;

  if (firstPass) _miniGameTime -= Time::unscaledDeltaTime() * 1000.0f;
  if (Text* text = text_.Get()) {
    char buffer[24];
    text->SetText(FormatCountdown(_miniGameTime, buffer));
  }
  if (_miniGameTime <= 0) {
    _miniGameTime = -1;
    firstPass = false;
    if (CQCControl* control = control_.Get()) control->EndCQC(false);
    return;
  }
  firstPass = true;
}

}  // namespace lc
