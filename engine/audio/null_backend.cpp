/*
 * Mirrors each voice's state in memory and keeps a bounded log of entries, without producing
 * sound. Voice indices are used unchecked, so they must be below voiceCount.
 */
#include "engine/audio/null_backend.h"

#include <algorithm>

namespace lc::audio {

// A capacity of at least 2 makes half at least 1, so dropping entries always makes room.
NullAudioBackend::NullAudioBackend(int voices, std::size_t recordCapacity)
    : voices_(static_cast<std::size_t>(std::max(0, voices))),
      capacity_(std::max<std::size_t>(2, recordCapacity)) {
  record_.reserve(capacity_);
}

int NullAudioBackend::CreateBuffer(const PcmView& pcm) {
  buffers_.push_back(pcm);
  return static_cast<int>(buffers_.size()) - 1;
}

void NullAudioBackend::StartVoice(int voice, const VoiceStart& start) {
  VoiceState& v = voices_[static_cast<std::size_t>(voice)];
  v.playing = true;
  v.start = start;
  v.mix = start.mix;
}

void NullAudioBackend::SetVoiceMix(int voice, const VoiceMix& mix) {
  voices_[static_cast<std::size_t>(voice)].mix = mix;
}

void NullAudioBackend::StopVoice(int voice) {
  voices_[static_cast<std::size_t>(voice)].playing = false;
}

void NullAudioBackend::SetListener(const Vec3& position, const Vec3& forward, const Vec3&) {
  listenerPosition_ = position;
  listenerForward_ = forward;
}

void NullAudioBackend::Note(const AudioRecordEntry& entry) {
  // With a capacity of 4096, entry 4097 first drops the oldest 2048. Dropping half at a time keeps
  // the shifting of the rest rare.
  if (record_.size() == capacity_) {
    const std::size_t half = capacity_ / 2;
    record_.erase(record_.begin(), record_.begin() + static_cast<std::ptrdiff_t>(half));
    dropped_ += half;
  }
  record_.push_back(entry);
}

}  // namespace lc::audio
