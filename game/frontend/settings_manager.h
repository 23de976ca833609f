#pragma once
// The player's settings: music, sound effects, vibration, auto-move, orientation, the inverted
// and flipped HUD layouts, the 3D resolution, the frame-rate cap and the language. One sits in the
// menu (the settings panel's buttons call it) and one in the match scene (the match manager hands
// it the pause panel's status texts). At creation it writes the first run's defaults and applies
// the stored mutes to the "Music" and "SFX" buses; each toggle stores the new value at once,
// reports it as an analytics event, clicks (only with effects on) and refreshes its label.
//
// Every on/off key stores 0 for "on" and 1 for "off". A value other than 0 and 1 (a damaged
// save) is left as it is and logged: its toggle does nothing and its label reads "[EMPTY]"
// (vibration excepted: any value but 0 reads as off, and its toggle turns it on). A "LANGUAGE"
// outside the language list reads as the first language.
//
// Orientation and the two HUD flags take effect at once: the window is reshaped and every
// LayoutSettingsListener (the match screen, the follow camera) is told. The 3D resolution and
// the frame-rate cap cycle through a few choices (game/frontend/display_settings.h) and reach
// the running window at once.
#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/match_text_targets.h"
#include "game/localization/language.h"

namespace lc {

class AudioPreferencesManager;
class Text;
template <class T>
class TypeBuilder;

class SettingsManager : public Behaviour, public PauseStatusTextTarget {
 public:
  // ---- status texts (designer, or handed over by the match manager)
  Ref<Text> audioStatus;
  Ref<Text> autoMoveStatus;
  Ref<Text> orientationStatus;
  Ref<Text> sfxStatus;
  Ref<Text> vibrateStatus;
  Ref<Text> language;  // the language's own name
  Ref<Text> flippedHUDStatus;
  Ref<Text> invertedHUDStatus;
  Ref<Text> renderScaleStatus;
  Ref<Text> frameRateCapStatus;
  Ref<AudioPreferencesManager> audioPreferencesManager;

  // ---- buttons
  void ToggleAudio();
  void ToggleSfx();
  void ToggleVibrate();
  void ToggleAutoMove();
  void ToggleOrientation();
  void ToggleFlippedHUD();
  void ToggleInvertedHUD();
  void ToggleLanguage();
  void CycleRenderScale();
  void CycleFrameRateCap();

  // The menu click, heard only while effects are on (the match setup's buttons use it too).
  void PlayMenuEffect();

  // Writes the first run's defaults and applies the stored mutes to the buses.
  void StartOptions();
  // The language list's index that "LANGUAGE" selects (the first one when it is out of range).
  static int StoredLanguageIndex();
  static const std::array<Language, 2>& Languages();

  void TakePauseStatusTexts(const PauseStatusTexts& texts) override;

  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

  static void Reflect(TypeBuilder<SettingsManager>& t);

 private:
  void SetLanguageState();
  void SetAudioState();
  void SetSfxState();
  void SetVibrateState();
  void SetOrientationState();
  void SetAutoMoveState();
  void SetInverteHUDState();
  void SetFlippedHUDState();
  void SetRenderScaleState();
  void SetFrameRateCapState();
  void RefreshLabels();
  // "labelEnabled" for a stored 0, "labelDisabled" for 1, the empty key ("[EMPTY]") otherwise.
  void SetLabel(std::string_view key, const Ref<Text>& labelText);
  // Music and effects: event, hook, stored value, bus.
  void ToggleMute(std::string_view key, std::string_view bus, bool music);
  // A plain 0/1 key: its event, then the stored value.
  void ToggleFlag(std::string_view key, std::string_view eventTo1, std::string_view eventTo0);
  // The end of every toggle: flush, click, refresh the one label.
  void Finish(void (SettingsManager::*refresh)());
  void LayoutChanged();
  void Send(std::string_view event);

  int currentLangIndex = 0;
  Ref<GameObject> analyticsManager;
};

}  // namespace lc
