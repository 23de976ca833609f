#pragma once
// What the audio engine needs from a sound output: buffers uploaded at load, a fixed set of
// voices it starts, re-mixes and stops, and the listener. The engine makes every decision
// (which voice, what gain, when a sound has ended); a backend only carries them out, so the game
// sees the same thing with a device, with the null backend, and when a device goes away.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/audio_record.h"
#include "engine/core/math.h"

namespace lc::audio {

struct PcmView {
  const std::int16_t* samples = nullptr;  // interleaved frames
  std::size_t frames = 0;
  int channels = 1;
  int sampleRate = 44100;
};

struct VoiceMix {
  float gain = 1;       // linear, with every bus and snapshot applied (0 when muted)
  float pitch = 1;      // playback rate
  float lowpassHz = 0;  // low-pass cutoff; 0: unfiltered
};

struct VoiceStart {
  int buffer = -1;
  VoiceMix mix;
  bool loop = false;
  bool positioned = false;  // false: heard at the listener, neither panned nor attenuated
  Vec3 position{0};         // world units
  float minDistance = 1;    // full volume up to this distance
  float maxDistance = 50;   // no further attenuation beyond it
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  virtual int voiceCount() const = 0;
  // The samples stay owned by the caller and alive as long as the backend: a backend may upload
  // them again (after reopening a device). Returns the buffer's id, or -1 when refused.
  virtual int CreateBuffer(const PcmView& pcm) = 0;
  virtual void StartVoice(int voice, const VoiceStart& start) = 0;
  virtual void SetVoiceMix(int voice, const VoiceMix& mix) = 0;
  virtual void StopVoice(int voice) = 0;
  // World position and orientation of the listener.
  virtual void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
  // Once a frame, with the real seconds elapsed (device checks).
  virtual void Update(float /*realDelta*/) {}
  // Every play, stop, bus change and snapshot change, for backends that keep a record.
  virtual void Note(const AudioRecordEntry& /*entry*/) {}
};

}  // namespace lc::audio
