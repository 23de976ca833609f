#pragma once
// The fixed set of voices made when the engine starts. When every voice is busy a new sound
// takes the oldest voice of the lowest priority, unless that priority is above its own.
// Internal to the audio engine.
#include <cstdint>
#include <vector>

namespace lc::audio {

struct Voice {
  bool active = false;
  int event = -1;
  int instance = -1;  // -1: a one-shot
  int bus = 0;
  float gain = 1;          // the event's volume with this play's variation, before buses
  float pitch = 1;         // likewise for the playback rate
  float currentPitch = 1;  // with buses, snapshots and the instance applied
  double remaining = 0;    // seconds of sample left at rate 1
  bool loop = false;
  int priority = 128;
  std::uint64_t order = 0;  // when it started, for taking the oldest
};

class VoicePool {
 public:
  explicit VoicePool(int count) : voices_(static_cast<std::size_t>(count)) {}

  // A voice for a sound of `priority`, or -1 when every voice holds a higher priority. `steal`
  // is set when the voice is busy and must be stopped first.
  int Acquire(int priority, bool& steal) const;
  // Marks a voice as started now (its start order).
  void Begin(Voice& v) { v.order = ++started_; }

  int size() const { return static_cast<int>(voices_.size()); }
  Voice& operator[](int i) { return voices_[static_cast<std::size_t>(i)]; }
  const Voice& operator[](int i) const { return voices_[static_cast<std::size_t>(i)]; }
  int inUse() const;

 private:
  std::vector<Voice> voices_;
  std::uint64_t started_ = 0;
};

}  // namespace lc::audio
