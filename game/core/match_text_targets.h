#pragma once
// The texts the match manager hands out when the level is created, and the two small interfaces
// of the components that take them: the settings component (its status labels on the pause
// panel) and the score component (the results panel). A component takes part by implementing the
// interface; the match manager finds it by that, so neither side includes the other.
#include "engine/core/ref.h"

namespace lc {

class Text;

// The status text of each settings row of the pause panel, found below its button.
struct PauseStatusTexts {
  Ref<Text> audioStatus;         // "Audio/AudioButton"
  Ref<Text> autoMoveStatus;      // "AutoMove/AutoMoveButton"
  Ref<Text> orientationStatus;   // "Orientation/OrientationButton"
  Ref<Text> sfxStatus;           // "SFX/SFXButton"
  Ref<Text> vibrateStatus;       // "Vibrate/VibrateButton"
  Ref<Text> language;            // "Language/LanguageButton"
  Ref<Text> renderScaleStatus;   // "RenderScale/RenderScaleButton"
  Ref<Text> frameRateCapStatus;  // "FrameRateCap/FrameRateCapButton"
};

// Implemented by the scene's settings component.
class PauseStatusTextTarget {
 public:
  virtual ~PauseStatusTextTarget() = default;
  virtual void TakePauseStatusTexts(const PauseStatusTexts& texts) = 0;
};

// The texts of the results panel "GameOver", by the names of their objects.
struct ResultTexts {
  Ref<Text> ScoreResult;          // "ScoreResult"
  Ref<Text> EnemiesKilledResult;  // "EnemiesKilledResult"
  Ref<Text> EnemyTypeResult;      // "EnemyTypeResult"
  Ref<Text> MatchTimeResult;      // "GameplayResult"
};

// Implemented by the score component on the match manager's own object.
class ResultTextTarget {
 public:
  virtual ~ResultTextTarget() = default;
  virtual void TakeResultTexts(const ResultTexts& texts) = 0;
};

}  // namespace lc
