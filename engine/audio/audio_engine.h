#pragma once
// The sound engine of the game, shaped like an event-based audio middleware:
// - events by path ("event:/Shot"): one or more samples, volume and pitch variation, a bus;
//   played as one-shots (2D, or at a world position against the listener) or as instances;
// - buses by path ("bus:/SFX") with mute and volume;
// - snapshots by path ("snapshot:/Pause"): instances that change bus levels and filters while
//   they are started. Nothing fades: starts and stops take effect at once.
// An explicit engine singleton made by the app (tests make their own): the constructor makes it
// current, the destructor clears that. The per-frame path (plays, stops, bus and snapshot
// changes, Update) allocates nothing once the banks are loaded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_handles.h"
#include "engine/audio/audio_result.h"
#include "engine/core/math.h"

namespace lc::audio {

class AudioEngine {
 public:
  struct Options {
    int voices = 32;     // at most; the backend may offer fewer
    int instances = 64;  // event and snapshot instances alive at once
    // Volume and pitch variation draw from the engine's own generator: adding variation to an
    // event must not change the game's random sequence, and so the match.
    std::uint64_t seed = 0x5eed;
  };

  explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
  AudioEngine(std::unique_ptr<AudioBackend> backend, const Options& options);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  static AudioEngine& Current();
  static AudioEngine* CurrentOrNull();

  // Adds a bank file's buses, events and snapshots, all or nothing: a malformed bank, a name
  // already loaded or a bus that does not exist is an error naming the file and the entry.
  // A sample that cannot be read is a warning; the event plays without it.
  bool LoadBank(const std::filesystem::path& file, std::string& error);

  // Plays an event once; `position` places a spatial event in the world (2D events ignore it,
  // and a spatial event without one is heard at the listener).
  AudioResult PlayOneShot(std::string_view eventPath, std::optional<Vec3> position = {});
  // An instance of "event:/..." or "snapshot:/...", not started; empty when the path is unknown
  // or the pool is full (both logged).
  EventInstance CreateInstance(std::string_view path);
  // "bus:/" is the master bus. Empty when unknown (logged).
  Bus GetBus(std::string_view path);

  bool HasEvent(std::string_view eventPath) const;
  bool HasSnapshot(std::string_view snapshotPath) const;

  void SetListener(const Vec3& position, const Quat& rotation);
  // Once a frame with the real seconds elapsed: ends finished sounds, lets the backend check its
  // device. Sounds play in real time, whatever the game's time scale.
  void Update(float realDelta);

  AudioBackend& backend();
  int voicesInUse() const;

 private:
  friend class EventInstance;
  friend class Bus;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  static AudioEngine* current_;
};

}  // namespace lc::audio
