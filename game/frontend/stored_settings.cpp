#include "game/frontend/stored_settings.h"

#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_path.h"
#include "engine/core/screen.h"
#include "engine/localization/localization_service.h"
#include "engine/store/save_services.h"
#include "game/frontend/settings_manager.h"

namespace lc {

void ApplyStoredSettings() {
  if (audio::AudioEngine* engine = audio::AudioEngine::CurrentOrNull()) {
    for (const auto& [key, bus] :
         {std::pair{"AudioMuted", "Music"}, std::pair{"SfxMuted", "SFX"}}) {
      const int stored = store::StoredInt(key, 0);
      if (stored == 0 || stored == 1)
        engine->GetBus(audio::AudioPath(audio::kBusPrefix, bus)).SetMute(stored == 1);
    }
  }
  if (LocalizationService* service = LocalizationService::CurrentOrNull()) {
    const Language& entry = SettingsManager::Languages()[static_cast<std::size_t>(
        SettingsManager::StoredLanguageIndex())];
    if (service->language() != entry.LocalizationKey) service->SetLanguage(entry.LocalizationKey);
  }
}

void RequestStoredOrientation() {
  const int orientation = store::StoredInt("Orientation");
  if (orientation == 0)
    Screen::Current().RequestOrientation(ScreenOrientation::Portrait);
  else if (orientation == 1)
    Screen::Current().RequestOrientation(ScreenOrientation::LandscapeLeft);
}

}  // namespace lc
