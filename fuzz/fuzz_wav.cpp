// Sound files as the audio layer reads them.
#include <span>
#include <string>

#include "engine/audio/wav_file.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lc::audio::PcmSound sound;
  std::string error;
  if (lc::audio::ParseWav(std::span<const std::uint8_t>(data, size), sound, error)) {
    if (sound.samples.empty() || sound.samples.size() % sound.channels != 0) __builtin_trap();
    lc::audio::MixDownToMono(sound);
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  return 0;
}
