#pragma once
// The backend without a device: used in every headless run and when no sound device opens. It
// plays nothing and keeps what the engine did (each play, stop, bus change and snapshot change)
// and what each voice is doing, for tests and the automation driver to read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace lc::audio {

class NullAudioBackend final : public AudioBackend {
 public:
  struct VoiceState {
    bool playing = false;
    VoiceStart start;  // as last started
    VoiceMix mix;      // as it is now
  };

  // The record is made with room for `recordCapacity` entries; when it is full the oldest half
  // is dropped, so a long run neither grows nor allocates.
  explicit NullAudioBackend(int voices = 32, std::size_t recordCapacity = 4096);

  std::string_view name() const override { return "null"; }
  int voiceCount() const override { return static_cast<int>(voices_.size()); }
  int CreateBuffer(const PcmView& pcm) override;
  void StartVoice(int voice, const VoiceStart& start) override;
  void SetVoiceMix(int voice, const VoiceMix& mix) override;
  void StopVoice(int voice) override;
  void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
  void Note(const AudioRecordEntry& entry) override;

  // Oldest first.
  const std::vector<AudioRecordEntry>& record() const { return record_; }
  void ClearRecord() { record_.clear(); }
  std::uint64_t droppedEntries() const { return dropped_; }

  const VoiceState& voice(int i) const { return voices_[static_cast<std::size_t>(i)]; }
  const PcmView& buffer(int id) const { return buffers_[static_cast<std::size_t>(id)]; }
  const Vec3& listenerPosition() const { return listenerPosition_; }
  const Vec3& listenerForward() const { return listenerForward_; }

 private:
  std::vector<VoiceState> voices_;
  std::vector<PcmView> buffers_;
  std::vector<AudioRecordEntry> record_;
  std::size_t capacity_;
  std::uint64_t dropped_ = 0;
  Vec3 listenerPosition_{0};
  Vec3 listenerForward_{kForward};
};

}  // namespace lc::audio
