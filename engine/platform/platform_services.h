#pragma once
// The outside services the game calls on, for real and locally: analytics and social app events
// go into the save database (readable with any SQLite client), links open in the desktop's
// browser, vibration goes to a haptic device when there is one, a toast is a short message over
// the screen. An explicit engine singleton made by the app after the save database; without one
// (unit tests), the calls do nothing.
#include <sys/types.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/event_params.h"

namespace lc::store {
class SaveServices;
}

namespace lc::platform {

struct AttributionConfig {
  std::string developerKey;  // a secret: never logged or shown
  std::string applicationId;
};

class PlatformServices {
 public:
  // `save` may be null: events are then dropped (logged at debug).
  explicit PlatformServices(store::SaveServices* save);
  ~PlatformServices();
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;
  static PlatformServices* Current();

  // A custom analytics event; nothing is retried or reported back.
  void LogCustomEvent(std::string_view name, const EventParams& params);
  // A social app event: name, content identifier, description (its success parameter is "1").
  void LogSocialEvent(std::string_view tag, std::string_view content, std::string_view description);
  const std::string& DeviceUniqueIdentifier() const { return deviceId_; }

  // The social SDK's start-up: initialised once per run (the callback hears when it is); each
  // start of the application is then reported as an activation, a social event "activateApp".
  bool socialInitialized() const { return socialInitialized_; }
  void InitSocial(const std::function<void()>& onInitialized);
  void ActivateApp();

  // Reads content/config/services.json; a missing or malformed file is a clear error.
  bool LoadConfig(const std::filesystem::path& file, std::string& error);
  // The install-attribution start-up: initialised from the configuration.
  bool InitAttribution();
  bool attributionStarted() const { return attributionStarted_; }
  const AttributionConfig& attribution() const { return attribution_; }
  const std::string& ConfigValue(std::string_view key) const;  // "" when absent

  // Opens an http(s) address with xdg-open, started without a shell; other schemes are refused.
  bool OpenURL(std::string_view url);
  // Vibrates for `seconds` where a haptic device exists; a no-op otherwise.
  void Vibrate(float seconds = 0.4f);
  // The window runner hands in the rumble of an opened haptic device (SDL); none headless.
  void SetVibrator(std::function<void(float seconds)> vibrator) { vibrator_ = std::move(vibrator); }
  // A short message shown over the screen for about two seconds.
  void ShowToast(std::string_view text, double now);
  // The toast to draw now, or empty.
  std::string_view CurrentToast(double now) const;

 private:
  store::SaveServices* save_;
  std::string json_;  // reused for every event: its capacity grows once
  std::string deviceId_;
  AttributionConfig attribution_;
  bool attributionStarted_ = false;
  bool socialInitialized_ = false;
  std::vector<std::pair<std::string, std::string>> config_;
  std::function<void(float)> vibrator_;
  std::vector<pid_t> openers_;  // started openers, reaped when they end
  std::string toast_;
  double toastUntil_ = 0;
};

// True for an address the game may hand to the desktop's opener.
bool IsWebAddress(std::string_view url);

}  // namespace lc::platform
