#pragma once
// The audio engine's part in the frame: at the end of each frame the listener takes the pose of
// the active object tagged "AudioListener" (after LateUpdate has moved the camera), then the
// engine advances by the frame's real time.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace lc::audio {

class AudioEngine;

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(AudioEngine& engine) : engine_(engine) {}
  void OnEndOfFrame() override;

 private:
  AudioEngine& engine_;
  Ref<GameObject> listener_;
  double nextSearch_ = 0;  // real time: without a listener, look again twice a second
};

}  // namespace lc::audio
