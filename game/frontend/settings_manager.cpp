#include "game/frontend/settings_manager.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/localization/localization_service.h"
#include "engine/platform/platform_services.h"
#include "engine/store/save_services.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_preferences_manager.h"
#include "game/core/layout_settings_listener.h"
#include "game/frontend/display_settings.h"
#include "game/frontend/menu_helpers.h"
#include "game/services/analytics_event.h"

namespace lc {
namespace {

bool Stored(std::string_view key) {
  const store::Preferences* prefs = store::CurrentPrefs();
  return prefs && prefs->HasKey(key);
}

// The first run's values of the keys this screen writes.
struct Default {
  std::string_view key;
  int value;
};
constexpr std::array<Default, 6> kDefaults{{{"VibrateOff", 0},
                                            {"LANGUAGE", 0},
                                            {"AutoMove", 0},
                                            {"Orientation", 0},
                                            {"InvertedHUD", 1},
                                            {"FlippedHUD", 1}}};

}  // namespace

const std::array<Language, 2>& SettingsManager::Languages() {
  static const std::array<Language, 2> list{
      {{"English", "ENGLISH", 0}, {"Portuguese", "PORTUGUÊS", 1}}};
  return list;
}

void SettingsManager::Reflect(TypeBuilder<SettingsManager>& t) {
  t.Field("audioStatus", &SettingsManager::audioStatus, "shows the music state");
  t.Field("autoMoveStatus", &SettingsManager::autoMoveStatus, "shows the auto-move state");
  t.Field("orientationStatus", &SettingsManager::orientationStatus, "shows the orientation");
  t.Field("sfxStatus", &SettingsManager::sfxStatus, "shows the sound-effects state");
  t.Field("vibrateStatus", &SettingsManager::vibrateStatus, "shows the vibration state");
  t.Field("language", &SettingsManager::language, "shows the language's own name");
  t.Field("flippedHUDStatus", &SettingsManager::flippedHUDStatus, "shows the flipped-HUD state");
  t.Field("invertedHUDStatus", &SettingsManager::invertedHUDStatus, "shows the inverted-HUD state");
  t.Field("renderScaleStatus", &SettingsManager::renderScaleStatus,
          "shows the 3D resolution (AUTO or a percentage)");
  t.Field("frameRateCapStatus", &SettingsManager::frameRateCapStatus, "shows the frame-rate cap");
  t.Field("audioPreferencesManager", &SettingsManager::audioPreferencesManager,
          "object with the AudioPreferencesManager hook");
  t.Method("ToggleAudio", &SettingsManager::ToggleAudio);
  t.Method("ToggleSfx", &SettingsManager::ToggleSfx);
  t.Method("ToggleVibrate", &SettingsManager::ToggleVibrate);
  t.Method("ToggleAutoMove", &SettingsManager::ToggleAutoMove);
  t.Method("ToggleOrientation", &SettingsManager::ToggleOrientation);
  t.Method("ToggleFlippedHUD", &SettingsManager::ToggleFlippedHUD);
  t.Method("ToggleInvertedHUD", &SettingsManager::ToggleInvertedHUD);
  t.Method("ToggleLanguage", &SettingsManager::ToggleLanguage);
  t.Method("CycleRenderScale", &SettingsManager::CycleRenderScale);
  t.Method("CycleFrameRateCap", &SettingsManager::CycleFrameRateCap);
  t.Method("PlayMenuEffect", &SettingsManager::PlayMenuEffect);
}

void SettingsManager::Awake() {
  StartOptions();
  // The game's own choice wins over the language the localization service remembered, before
  // any label of the scene shows its first text.
  if (LocalizationService* service = LocalizationService::CurrentOrNull())
    service->SetLanguage(
        Languages()[static_cast<std::size_t>(StoredLanguageIndex())].LocalizationKey);
}

void SettingsManager::Start() {
  RefreshLabels();
  analyticsManager = World::Current().FindWithTag("AnalyticsManager");
}

void SettingsManager::StartOptions() {
  AudioPreferencesManager* hook = audioPreferencesManager.Get();
  struct Mute {
    std::string_view key, bus;
    void (AudioPreferencesManager::*tell)(int);
  };
  for (const Mute& m : {Mute{"AudioMuted", "Music", &AudioPreferencesManager::SetMusicState},
                        Mute{"SfxMuted", "SFX", &AudioPreferencesManager::SetSfxState}}) {
    const int stored = store::StoredInt(m.key, 0);
    if (stored != 0 && stored != 1) {
      log::Warn(
          "SettingsManager: stored \"{}\" is {}, neither 0 (on) nor 1 (off); the \"{}\" "
          "bus is left as it is",
          m.key, stored, m.bus);
      continue;
    }
    const bool on = stored != 1;
    StoreSetting(m.key, on ? 0 : 1);
    AudioManager::Instance().SetBus(m.bus, on);
    if (hook) (hook->*m.tell)(on ? AudioPreferencesManager::ON : AudioPreferencesManager::OFF);
  }
  for (const Default& d : kDefaults) {
    const int stored = store::StoredInt(d.key, d.value);
    if (!Stored(d.key))
      StoreSetting(d.key, d.value);
    else if (d.key == "LANGUAGE" && stored != StoredLanguageIndex())
      log::Warn("SettingsManager: stored \"LANGUAGE\" is {}, outside 0..{}; {} is shown", stored,
                Languages().size() - 1, Languages()[0].LocalizationKey);
    else if (d.key == "VibrateOff" && stored != 0 && stored != 1)
      log::Warn(
          "SettingsManager: stored \"VibrateOff\" is {}, neither 0 nor 1; it reads as off "
          "and its toggle turns vibration on",
          stored);
    else if (d.key != "LANGUAGE" && d.key != "VibrateOff" && stored != 0 && stored != 1)
      log::Warn(
          "SettingsManager: stored \"{}\" is {}, neither 0 nor 1; its toggle does nothing until "
          "the value is mended",
          d.key, stored);
  }
  WarnAboutStoredDisplaySettings("SettingsManager");
  currentLangIndex = StoredLanguageIndex();
}

int SettingsManager::StoredLanguageIndex() {
  const int stored = store::StoredInt("LANGUAGE", 0);
  return stored >= 0 && stored < static_cast<int>(Languages().size()) ? stored : 0;
}

void SettingsManager::TakePauseStatusTexts(const PauseStatusTexts& texts) {
  audioStatus = texts.audioStatus;
  autoMoveStatus = texts.autoMoveStatus;
  orientationStatus = texts.orientationStatus;
  sfxStatus = texts.sfxStatus;
  vibrateStatus = texts.vibrateStatus;
  language = texts.language;
  renderScaleStatus = texts.renderScaleStatus;
  frameRateCapStatus = texts.frameRateCapStatus;
  // Texts handed over after the first frame would otherwise wait for the next change.
  if (started()) RefreshLabels();
}

// ---- labels

void SettingsManager::RefreshLabels() {
  SetLanguageState();
  SetAudioState();
  SetSfxState();
  SetVibrateState();
  SetOrientationState();
  SetAutoMoveState();
  SetInverteHUDState();
  SetFlippedHUDState();
  SetRenderScaleState();
  SetFrameRateCapState();
}

void SettingsManager::SetLabel(std::string_view key, const Ref<Text>& labelText) {
  if (!labelText) return;
  const int stored = store::StoredInt(key, 0);
  SetTextIfSet(labelText, TextForKey(stored == 0   ? "labelEnabled"
                                     : stored == 1 ? "labelDisabled"
                                                   : ""));
}

void SettingsManager::SetLanguageState() {
  const Language& entry = Languages()[static_cast<std::size_t>(StoredLanguageIndex())];
  if (LocalizationService* service = LocalizationService::CurrentOrNull();
      service && service->language() != entry.LocalizationKey)
    service->SetLanguage(entry.LocalizationKey);
  if (!language)
    log::Error("SettingsManager on {}: no \"language\" text to show the language in",
               gameObject().Path());
  SetTextIfSet(language, entry.Label);
}

void SettingsManager::SetAudioState() {
  SetLabel("AudioMuted", audioStatus);
}
void SettingsManager::SetSfxState() {
  SetLabel("SfxMuted", sfxStatus);
}
void SettingsManager::SetVibrateState() {
  SetLabel("VibrateOff", vibrateStatus);
}
void SettingsManager::SetAutoMoveState() {
  SetLabel("AutoMove", autoMoveStatus);
}
void SettingsManager::SetInverteHUDState() {
  SetLabel("InvertedHUD", invertedHUDStatus);
}
void SettingsManager::SetFlippedHUDState() {
  SetLabel("FlippedHUD", flippedHUDStatus);
}
void SettingsManager::SetRenderScaleState() {
  SetTextIfSet(renderScaleStatus, RenderScaleLabel(ShownRenderScale()));
}
void SettingsManager::SetFrameRateCapState() {
  SetTextIfSet(frameRateCapStatus, FrameRateCapLabel(ShownFrameRateCap()));
}
void SettingsManager::SetOrientationState() {
  if (!orientationStatus) return;
  SetTextIfSet(orientationStatus,
               TextForKey(store::StoredInt("Orientation", 0) != 0 ? "labelOrientationLandscape"
                                                                  : "labelOrientationPortrait"));
}

// ---- toggles

void SettingsManager::PlayMenuEffect() {
  if (store::StoredInt("SfxMuted", 0) == 0) AudioManager::Instance().PlaySound("click");
}

void SettingsManager::Send(std::string_view event) {
  SendAnalyticsEvent(analyticsManager.Get(), event);
}

void SettingsManager::Finish(void (SettingsManager::*refresh)()) {
  // Every write is on the disk when SetInt returns: there is nothing left to flush.
  PlayMenuEffect();
  (this->*refresh)();
}

void SettingsManager::ToggleMute(std::string_view key, std::string_view bus, bool music) {
  const int stored = store::StoredInt(key, 0);
  if (stored == 0 || stored == 1) {
    const bool turningOn = stored == 1;
    if (music)
      Send(turningOn ? "enableMusic" : "disableMusic");
    else
      Send(turningOn ? "enableSFX" : "disableSFX");
    if (AudioPreferencesManager* hook = audioPreferencesManager.Get()) {
      const int state = turningOn ? AudioPreferencesManager::ON : AudioPreferencesManager::OFF;
      music ? hook->SetMusicState(state) : hook->SetSfxState(state);
    }
    StoreSetting(key, turningOn ? 0 : 1);
    AudioManager::Instance().SetBus(bus, turningOn);
  }
  Finish(music ? &SettingsManager::SetAudioState : &SettingsManager::SetSfxState);
}

void SettingsManager::ToggleFlag(std::string_view key, std::string_view eventTo1,
                                 std::string_view eventTo0) {
  const int stored = store::StoredInt(key, 0);
  if (stored == 0) {
    Send(eventTo1);
    StoreSetting(key, 1);
  } else if (stored == 1) {
    Send(eventTo0);
    StoreSetting(key, 0);
  }
}

void SettingsManager::ToggleAudio() {
  ToggleMute("AudioMuted", "Music", true);
}

void SettingsManager::ToggleSfx() {
  ToggleMute("SfxMuted", "SFX", false);
}

void SettingsManager::ToggleVibrate() {
  // Any value but 0 counts as off here, so a damaged value mends itself on the first press.
  if (store::StoredInt("VibrateOff", 0) != 0) {
    Send("enableVibration");
    StoreSetting("VibrateOff", 0);
    if (platform::PlatformServices* services = platform::PlatformServices::Current())
      services->Vibrate();
  } else {
    Send("disableVibration");
    StoreSetting("VibrateOff", 1);
  }
  Finish(&SettingsManager::SetVibrateState);
}

void SettingsManager::ToggleAutoMove() {
  ToggleFlag("AutoMove", "disableAutoMove", "enableAutoMove");
  Finish(&SettingsManager::SetAutoMoveState);
}

void SettingsManager::ToggleOrientation() {
  const int before = store::StoredInt("Orientation", 0);
  ToggleFlag("Orientation", "goToLandscape", "goToPortrait");
  Finish(&SettingsManager::SetOrientationState);
  if (before != 0 && before != 1) return;
  // The window takes the new shape at once, in the menu as in a match.
  Screen::Current().RequestOrientation(before == 0 ? ScreenOrientation::LandscapeLeft
                                                   : ScreenOrientation::Portrait);
  LayoutChanged();
}

void SettingsManager::ToggleFlippedHUD() {
  const int before = store::StoredInt("FlippedHUD", 1);
  ToggleFlag("FlippedHUD", "deactivateFlippedHUD", "activateFlippedHUD");
  Finish(&SettingsManager::SetFlippedHUDState);
  if (before == 0 || before == 1) LayoutChanged();
}

void SettingsManager::ToggleInvertedHUD() {
  const int before = store::StoredInt("InvertedHUD", 1);
  ToggleFlag("InvertedHUD", "deactivateInvertedHUD", "activateInvertedHUD");
  Finish(&SettingsManager::SetInverteHUDState);
  if (before == 0 || before == 1) LayoutChanged();
}

void SettingsManager::LayoutChanged() {
  std::vector<LayoutSettingsListener*> listeners;
  World::Current().FindObjectsOfType(listeners, true);
  for (LayoutSettingsListener* l : listeners) l->OnLayoutSettingsChanged();
}

void SettingsManager::ToggleLanguage() {
  const int count = static_cast<int>(Languages().size());
  int from = store::StoredInt("LANGUAGE", currentLangIndex);
  if (from < 0 || from >= count) from = StoredLanguageIndex();
  currentLangIndex = (from + 1) % count;
  PlayMenuEffect();
  StoreSetting("LANGUAGE", currentLangIndex);
  EventParams data;
  data.Set("languageIDs", currentLangIndex);
  SendAnalyticsEvent(analyticsManager.Get(), "toggleLanguage", data);
  RefreshLabels();
}

void SettingsManager::CycleRenderScale() {
  const float next = NextRenderScale(ShownRenderScale());
  ChooseRenderScale(next);
  EventParams data;
  data.Set("renderScale", next);
  SendAnalyticsEvent(analyticsManager.Get(), "changeRenderScale", data);
  Finish(&SettingsManager::SetRenderScaleState);
}

void SettingsManager::CycleFrameRateCap() {
  const int next = NextFrameRateCap(ShownFrameRateCap());
  ChooseFrameRateCap(next);
  EventParams data;
  data.Set("frameRateCap", next);
  SendAnalyticsEvent(analyticsManager.Get(), "changeFrameRateCap", data);
  Finish(&SettingsManager::SetFrameRateCapState);
}

// ---- focus

void SettingsManager::OnApplicationFocus(bool focused) {
  AudioPreferencesManager* hook = audioPreferencesManager.Get();
  if (!hook) return;
  if (!focused)
    hook->SetMusicState(AudioPreferencesManager::OFF);
  else if (store::StoredInt("AudioMuted", 0) == 0)
    hook->SetMusicState(AudioPreferencesManager::ON);
}

void SettingsManager::OnApplicationPause(bool paused) {
  OnApplicationFocus(!paused);
}

}  // namespace lc
