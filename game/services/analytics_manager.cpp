/*
 * Receives events sent as messages, adds the device identifier and game time to a copy of their
 * data, and logs them with the platform services. Without platform services an event is dropped.
 */
#include "game/services/analytics_manager.h"

#include "engine/core/time.h"
#include "engine/platform/platform_services.h"

namespace lc {

void AnalyticsManager::LogEvent(const AnalyticsEvent& event) {
  platform::PlatformServices* services = platform::PlatformServices::Current();
  if (!services) return;
  EventParams data = event.data;
  data.Set("deviceUniqueIdentifier", std::string_view(services->DeviceUniqueIdentifier()));
  data.Set("time", Time::time());
  services->LogCustomEvent(event.name.view(), data);
}

void AnalyticsManager::Reflect(TypeBuilder<AnalyticsManager>& t) {
  t.On(kLogEvent, &AnalyticsManager::LogEvent);
}

}  // namespace lc
