#include "game/hud/fight_cues.h"

#include <charconv>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/score_manager.h"
#include "game/motor/character_motor.h"

namespace lc {

void FightCues::Reflect(TypeBuilder<FightCues>& t) {
  t.Field("coverCue", &FightCues::coverCue, "shown while the player is in cover");
  t.Field("slowMotionCue", &FightCues::slowMotionCue, "shown while the time scale is below 1");
  t.Field("scoreChange", &FightCues::scoreChange, "text that shows the score's last change");
  t.Field("changeSeconds", &FightCues::changeSeconds, "real seconds a change stays up");
  t.Field("gainColor", &FightCues::gainColor);
  t.Field("lossColor", &FightCues::lossColor);
}

void FightCues::Start() {
  World& world = World::Current();
  if (GameObject* player = world.FindWithTag("Player"))
    player_.Set(player->GetComponent<CharacterMotor>());
  if (GameObject* manager = world.Find("GameManager"))
    score_.Set(manager->GetComponent<ScoreManager>());
  if (const ScoreManager* score = score_.Get()) lastScore_ = score->numericScore;
  Show(coverCue.Get(), false);
  Show(slowMotionCue.Get(), false);
  if (Text* text = scoreChange.Get()) Show(&text->gameObject(), false);
}

void FightCues::Show(GameObject* cue, bool on) {
  if (cue && cue->activeSelf() != on) cue->SetActive(on);
}

void FightCues::Update() {
  const CharacterMotor* player = player_.Get();
  Show(coverCue.Get(), player && player->IsAlive && player->IsInCover());
  const float scale = Time::timeScale();
  Show(slowMotionCue.Get(), scale > 0 && scale < 1);

  if (const ScoreManager* score = score_.Get(); score && score->numericScore != lastScore_) {
    ShowChange(score->numericScore - lastScore_);
    lastScore_ = score->numericScore;
  }
  if (changeLeft_ > 0) {
    changeLeft_ -= Time::unscaledDeltaTime();
    if (changeLeft_ <= 0) {
      shownChange_ = 0;
      if (Text* text = scoreChange.Get()) Show(&text->gameObject(), false);
    }
  }
}

void FightCues::ShowChange(int change) {
  Text* text = scoreChange.Get();
  if (!text) return;
  // A gain and a loss in quick turn each read on their own; like ones add up.
  const bool sameWay = (shownChange_ > 0) == (change > 0);
  shownChange_ = changeLeft_ > 0 && sameWay ? shownChange_ + change : change;
  changeLeft_ = changeSeconds;
  char buffer[16];
  char* out = buffer;
  if (shownChange_ > 0) *out++ = '+';
  out = std::to_chars(out, buffer + sizeof buffer, shownChange_).ptr;
  text->SetText(std::string_view(buffer, static_cast<std::size_t>(out - buffer)));
  text->color = shownChange_ < 0 ? lossColor : gainColor;
  Show(&text->gameObject(), true);
}

}  // namespace lc
