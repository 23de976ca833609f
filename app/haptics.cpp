#include "app/haptics.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"

namespace lc {

struct Haptics::Impl {
  SDL_Haptic* device = nullptr;
};

Haptics::Haptics() : impl_(std::make_unique<Impl>()) {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    log::Debug("no haptics: {}", SDL_GetError());
    return;
  }
  for (int i = 0; i < SDL_NumHaptics() && !impl_->device; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      impl_->device = h;
    } else {
      SDL_HapticClose(h);
    }
  }
  if (!impl_->device) {
    log::Debug("no haptic device with rumble: vibration is off");
    return;
  }
  log::Info("vibration through {}", SDL_HapticName(0) ? SDL_HapticName(0) : "a haptic device");
  if (auto* services = platform::PlatformServices::Current()) {
    SDL_Haptic* device = impl_->device;
    // The callback holds the raw device handle, so it is usable only until the destructor closes
    // the device. SDL takes milliseconds: 0.25 seconds becomes 250.
    services->SetVibrator([device](float seconds) {
      SDL_HapticRumblePlay(device, 0.75f, static_cast<Uint32>(seconds * 1000));
    });
  }
}

Haptics::~Haptics() {
  // The callback is withdrawn before the device it uses is closed.
  if (auto* services = platform::PlatformServices::Current()) services->SetVibrator(nullptr);
  if (impl_->device) SDL_HapticClose(impl_->device);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool Haptics::available() const {
  return impl_->device != nullptr;
}

}  // namespace lc
