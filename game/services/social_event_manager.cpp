/*
 * Passes social events on to the platform services. The member call and the static one end in the
 * same place, so no manager is needed to log.
 */
#include "game/services/social_event_manager.h"

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace lc {

Ref<SocialEventManager> SocialEventManager::Instance;

void SocialEventManager::Awake() {
  if (Instance) log::Info("SoundManager já instanciado");
  Instance = this;
}

void SocialEventManager::SocialEvent(std::string_view tag, std::string_view content,
                                     std::string_view description) {
  Log(tag, content, description);
}

void SocialEventManager::Log(std::string_view tag, std::string_view content,
                             std::string_view description) {
  // Without platform services the event is dropped silently.
  if (auto* services = platform::PlatformServices::Current())
    services->LogSocialEvent(tag, content, description);
}

}  // namespace lc
