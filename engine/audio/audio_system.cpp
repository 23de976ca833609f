/*
 * Keeps a cached listener, drops it once inactive or retagged, and drives the engine with unscaled
 * time, so sound ignores the game's time scale.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_engine.h"

namespace lc::audio {

void AudioSystem::OnEndOfFrame() {
  World& world = World::Current();
  const FrameTime& t = world.time();
  GameObject* listener = listener_.Get();
  if (listener && (!listener->activeInHierarchy() || !listener->CompareTag("AudioListener")))
    listener = nullptr;
  // A search at 10.0 s, successful or not, blocks the next until 10.5 s.
  if (!listener && t.unscaledTime >= nextSearch_) {
    listener = world.FindWithTag("AudioListener");
    listener_.Set(listener);
    nextSearch_ = t.unscaledTime + 0.5;
  }
  if (listener)
    engine_.SetListener(listener->transform().position(), listener->transform().rotation());
  engine_.Update(t.unscaledDeltaTime);
}

}  // namespace lc::audio
