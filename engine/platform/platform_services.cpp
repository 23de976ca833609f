#include "engine/platform/platform_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cassert>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/json_file.h"
#include "engine/store/save_services.h"

extern char** environ;

namespace lc::platform {
namespace {
PlatformServices* current = nullptr;
constexpr double kToastSeconds = 2.0;
}  // namespace

PlatformServices::PlatformServices(store::SaveServices* save) : save_(save) {
  assert(!current && "only one PlatformServices may exist at a time");
  current = this;
  json_.reserve(512);
  deviceId_ = save ? save->database().DeviceUniqueIdentifier() : std::string("unknown-device");
}

PlatformServices::~PlatformServices() {
  // WNOHANG collects openers that have ended without waiting for one still running, so shutdown
  // does not block on them.
  for (pid_t pid : openers_) waitpid(pid, nullptr, WNOHANG);
  if (current == this) current = nullptr;
}

PlatformServices* PlatformServices::Current() {
  return current;
}

void PlatformServices::LogCustomEvent(std::string_view name, const EventParams& params) {
  if (!save_) return log::Debug("analytics event {} dropped: no save database", name);
  json_.clear();
  params.AppendJson(json_);
  save_->events().AppendAnalytics(name, json_, Time::realtimeSinceStartup());
}

void PlatformServices::LogSocialEvent(std::string_view tag, std::string_view content,
                                      std::string_view description) {
  if (!save_) return log::Debug("social event {} dropped: no save database", tag);
  save_->events().AppendSocial(tag, content, description, Time::realtimeSinceStartup());
}

void PlatformServices::InitSocial(const std::function<void()>& onInitialized) {
  socialInitialized_ = true;
  if (onInitialized) onInitialized();
}

void PlatformServices::ActivateApp() {
  LogSocialEvent("activateApp", "", "");
}

bool PlatformServices::LoadConfig(const std::filesystem::path& file, std::string& error) {
  nlohmann::json j;
  if (!data::ReadJsonFile(file, j, error)) return false;
  if (!j.is_object())
    return error = file.string() + ": the services file holds one object of texts", false;
  // Reached only once the file has parsed to an object, so an unreadable file leaves the earlier
  // values in place.
  config_.clear();
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it->is_string())
      return error = file.string() + ": \"" + it.key() + "\" must be a text", false;
    config_.emplace_back(it.key(), it->get<std::string>());
  }
  attribution_.developerKey = ConfigValue("attributionDevKey");
  attribution_.applicationId = ConfigValue("attributionAppId");
  return true;
}

const std::string& PlatformServices::ConfigValue(std::string_view key) const {
  // Static because a reference to it is returned and must outlive the call.
  static const std::string empty;
  for (const auto& [k, v] : config_)
    if (k == key) return v;
  return empty;
}

bool PlatformServices::InitAttribution() {
  if (attribution_.developerKey.empty() || attribution_.applicationId.empty()) {
    log::Warn(
        "install attribution not started: its developer key or application id is not configured");
    return false;
  }
  attributionStarted_ = true;
  // The key is a secret: say that it is there, never what it is.
  log::Info("install attribution started for {} (developer key set, {} characters)",
            attribution_.applicationId, attribution_.developerKey.size());
  return true;
}

bool IsWebAddress(std::string_view url) {
  // Only the address is lowered, so the prefixes passed in must be lower case.
  auto startsWith = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;  // no spaces or controls
  return url.size() > 8;
}

bool PlatformServices::OpenURL(std::string_view url) {
  if (!IsWebAddress(url)) {
    log::Warn("refused to open \"{}\": only http and https addresses are opened", url);
    return false;
  }
  // waitpid gives 0 while a child still runs; its pid once reaped, or -1 on error, means there is
  // nothing left to track.
  std::erase_if(openers_, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  // A string_view need not end in a null character, which argv strings require.
  const std::string address(url);
  // posix_spawnp runs the opener directly: the address is one argument, never shell text.
  char opener[] = "xdg-open";
  char* argv[] = {opener, const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  // The error number comes back as the result, not in errno; 0 does not mean that a page opened.
  const int rc = posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log::Warn("could not start xdg-open to open {}", address);
    return false;
  }
  openers_.push_back(pid);
  log::Info("opening {}", address);
  return true;
}

void PlatformServices::Vibrate(float seconds) {
  // Calling an empty std::function would throw.
  if (!vibrator_) return log::Debug("vibration ({} s) skipped: no haptic device", seconds);
  vibrator_(seconds);
}

void PlatformServices::ShowToast(std::string_view text, double now) {
  toast_ = std::string(text);
  toastUntil_ = now + kToastSeconds;
  log::Info("toast: {}", text);
}

std::string_view PlatformServices::CurrentToast(double now) const {
  // A toast set at 10.0 shows until just before 12.0. The view points into toast_, so the next
  // ShowToast can invalidate it.
  return now < toastUntil_ ? std::string_view(toast_) : std::string_view();
}

}  // namespace lc::platform
