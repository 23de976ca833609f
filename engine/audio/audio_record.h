#pragma once
// One line of what the audio engine did: a play, a stop, a bus change or a snapshot change.
// The null backend keeps these so headless runs and tests can read what was heard.
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace lc::audio {

enum class RecordKind { Play, Stop, BusMute, BusVolume, SnapshotStart, SnapshotStop };

enum class StopReason {
  Stopped,   // by its instance
  Finished,  // reached its end
  Stolen,    // its voice went to a sound of higher priority
  Released,  // a looping instance released while playing
};

struct AudioRecordEntry {
  RecordKind kind = RecordKind::Play;
  // The event, bus or snapshot path. Paths live as long as the engine that wrote the entry.
  std::string_view path;
  std::string_view bus;     // Play and Stop: the event's bus
  std::int64_t frame = 0;   // the world's frame count when it happened (0 without a world)
  int voice = -1;           // Play and Stop
  bool oneShot = false;     // Play: not from an instance
  bool positioned = false;  // Play: heard from `position` rather than at the listener
  Vec3 position{0};
  // Play: the voice's gain as it starts, every bus and snapshot applied (0 on a muted bus).
  // BusVolume: the bus's new volume.
  float gain = 0;
  float pitch = 1;                          // Play: the playback rate as it starts
  float lowpassHz = 0;                      // Play: the cutoff as it starts (0: none)
  bool mute = false;                        // BusMute: the new state
  StopReason reason = StopReason::Stopped;  // Stop
};

}  // namespace lc::audio
