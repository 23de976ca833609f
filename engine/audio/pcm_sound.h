#pragma once
// A decoded sound: 16-bit samples, interleaved when there is more than one channel.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lc::audio {

struct PcmSound {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;

  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

// Averages the channels into one (only mono sounds can be positioned).
void MixDownToMono(PcmSound& sound);

}  // namespace lc::audio
