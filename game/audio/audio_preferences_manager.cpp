/*
 * Offers SetMusicState and SetSfxState by name through reflection, and reads two audio preferences
 * on start.
 */
#include "game/audio/audio_preferences_manager.h"

#include "engine/store/save_services.h"

namespace lc {

void AudioPreferencesManager::Reflect(TypeBuilder<AudioPreferencesManager>& t) {
  // The text name is separate from the C++ name, so renaming the method does not change it.
  t.Method("SetMusicState", &AudioPreferencesManager::SetMusicState);
  t.Method("SetSfxState", &AudioPreferencesManager::SetSfxState);
}

void AudioPreferencesManager::Start() {
  if (const store::Preferences* prefs = store::CurrentPrefs()) {
    [[maybe_unused]] const int music = prefs->GetInt("AudioMuted", 0);
    [[maybe_unused]] const int sfx = prefs->GetInt("SfxMuted", 0);
  }
}

void AudioPreferencesManager::SetMusicState(int) {}

void AudioPreferencesManager::SetSfxState(int) {}

}  // namespace lc
