#pragma once
// The game's door to the audio engine: plays one-shot events by name, in 2D or at a world
// position, mutes buses and makes event instances. A game-wide singleton, made on first use.
// Without an audio engine (some tests, tools) every call does nothing.
#include <string_view>

#include "engine/audio/audio_handles.h"
#include "engine/core/math.h"
#include "game/core/mono_singleton.h"

namespace lc {

class AudioManager final : public MonoSingleton<AudioManager> {
 public:
  // The one-shot "event:/" + soundName, without a position.
  void PlaySound(std::string_view soundName);
  // The one-shot "event:/" + soundName at a world position.
  void Play3DSound(std::string_view soundName, const Vec3& position);
  // Mutes "bus:/" + bus when `enabled` is false, unmutes it when true.
  void SetBus(std::string_view bus, bool enabled);
  // An instance of "event:/" + eventName, not started (empty when unknown).
  audio::EventInstance GetEventInstance(std::string_view eventName);
};

}  // namespace lc
