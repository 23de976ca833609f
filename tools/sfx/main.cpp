// lc_sfx: writes every sound of the game's banks as 16-bit mono 44.1 kHz WAV files.
//   lc_sfx --out content/audio [--only shot_1]
// Run by hand when a sound changes; the files are committed (the build does not run this).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/audio/pcm_sound.h"
#include "engine/audio/wav_file.h"
#include "tools/sfx/sounds.h"

int main(int argc, char** argv) {
  CLI::App app{"Synthesises the game's sound effects and songs into WAV files."};
  std::filesystem::path out = "content/audio";
  std::string only;
  app.add_option("--out", out, "folder to write into")->capture_default_str();
  app.add_option("--only", only, "write just this sound (file name without .wav)");
  CLI11_PARSE(app, argc, argv);

  std::filesystem::create_directories(out);
  auto sounds = lc::sfx::MakeEffects();
  for (auto& song : lc::sfx::MakeSongs()) sounds.push_back(std::move(song));

  std::printf("%-22s %8s %9s %9s\n", "file", "seconds", "peak dB", "rms dB");
  int written = 0;
  for (const auto& s : sounds) {
    if (!only.empty() && s.name != only) continue;
    lc::audio::PcmSound pcm;
    pcm.sampleRate = lc::sfx::kRate;
    pcm.channels = 1;
    pcm.samples.reserve(s.signal.size());
    for (float x : s.signal)
      pcm.samples.push_back(
          static_cast<std::int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, x)) * 32767)));
    std::string error;
    const auto file = out / (s.name + ".wav");
    if (!lc::audio::WriteWav(file, pcm, error)) {
      std::fprintf(stderr, "%s: %s\n", file.string().c_str(), error.c_str());
      return 1;
    }
    std::printf("%-22s %8.3f %9.2f %9.2f\n", s.name.c_str(), pcm.seconds(),
                lc::sfx::PeakDb(s.signal), lc::sfx::RmsDb(s.signal));
    ++written;
  }
  if (written == 0) {
    std::fprintf(stderr, "no sound named \"%s\"\n", only.c_str());
    return 1;
  }
  return 0;
}
