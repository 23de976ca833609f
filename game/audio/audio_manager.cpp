/*
 * Turns short event and bus names into engine paths and passes them to the audio engine. The
 * engine is looked up on each call and not kept, so an engine that appears later is picked up.
 */
#include "game/audio/audio_manager.h"

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_path.h"

namespace lc {

using audio::AudioEngine;
using audio::AudioPath;

void AudioManager::PlaySound(std::string_view soundName) {
  if (AudioEngine* engine = AudioEngine::CurrentOrNull())
    engine->PlayOneShot(AudioPath(audio::kEventPrefix, soundName));
}

void AudioManager::Play3DSound(std::string_view soundName, const Vec3& position) {
  if (AudioEngine* engine = AudioEngine::CurrentOrNull())
    engine->PlayOneShot(AudioPath(audio::kEventPrefix, soundName), position);
}

void AudioManager::SetBus(std::string_view bus, bool enabled) {
  // The engine stores muting, the opposite of `enabled`, hence the negation.
  if (AudioEngine* engine = AudioEngine::CurrentOrNull())
    engine->GetBus(AudioPath(audio::kBusPrefix, bus)).SetMute(!enabled);
}

audio::EventInstance AudioManager::GetEventInstance(std::string_view eventName) {
  AudioEngine* engine = AudioEngine::CurrentOrNull();
  // Without an engine the caller gets a default-constructed instance.
  return engine ? engine->CreateInstance(AudioPath(audio::kEventPrefix, eventName))
                : audio::EventInstance{};
}

}  // namespace lc
