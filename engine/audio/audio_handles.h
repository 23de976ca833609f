#pragma once
// Handles to what lives in the audio engine: event instances (events and snapshots) and buses.
// A handle is an index and a generation; it reads as invalid once released, and a handle from an
// engine that is gone never matches a later one. Every call on an invalid handle is harmless
// and answers InvalidHandle (or false).
#include <cstdint>
#include <string_view>

#include "engine/audio/audio_result.h"

namespace lc::audio {

// An instance of "event:/..." or "snapshot:/...", made stopped by AudioEngine::CreateInstance.
// Events: Start plays (from the beginning again when playing), Stop ends at once, Release frees
// the instance when it has finished (at once for a looping one, which would never finish).
// Snapshots: Start applies the snapshot's levels at once, Stop takes them off at once, Release
// stops and frees it.
class EventInstance {
 public:
  EventInstance() = default;

  bool IsValid() const;
  bool IsSnapshot() const;
  std::string_view path() const;

  AudioResult Start();
  AudioResult Stop();
  bool IsPlaying() const;
  // "Volume" [0, 4] and "Pitch" (0, 4] scale an event instance; "Intensity" [0, 1] scales how
  // much of a snapshot is applied.
  AudioResult SetParameter(std::string_view name, float value);
  AudioResult Release();

  friend bool operator==(const EventInstance&, const EventInstance&) = default;

 private:
  friend class AudioEngine;
  EventInstance(std::uint32_t index, std::uint32_t generation)
      : index_(index), generation_(generation) {}
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0: empty
};

// A mixing group, "bus:/" for the master bus or "bus:/" + name.
class Bus {
 public:
  Bus() = default;

  bool IsValid() const;
  std::string_view path() const;

  AudioResult SetMute(bool mute);
  bool GetMute() const;
  // Linear gain [0, 4].
  AudioResult SetVolume(float volume);
  float GetVolume() const;

 private:
  friend class AudioEngine;
  Bus(int index, std::uint32_t engine) : index_(index), engine_(engine) {}
  int index_ = -1;
  std::uint32_t engine_ = 0;
};

}  // namespace lc::audio
