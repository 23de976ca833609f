/*
 * Builds the audio tests' input on disk and reads back what the engine did with it. Tone makes PCM
 * in memory, WriteTone and WriteText store it beside the bank's JSON, and the fixture loads both
 * through the engine's normal LoadBank. The engine owns the null backend while the fixture keeps a
 * plain pointer to it, so a test drives the engine and then inspects the backend's record.
 * ClearRecord runs after the load, so that record starts empty for the test.
 */
#pragma once
// Shared pieces of the audio tests: a fresh folder with small generated WAV files and a bank
// over them, an engine on the null backend, and filters over what it recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/null_backend.h"
#include "engine/audio/wav_file.h"

#include "tests/support/test_folder.h"

namespace lc::audio::testing {

class TempDir : public lc::test::TestFolder {
 public:
  TempDir() : TestFolder("lc-audio") {}
};

// Samples are interleaved, with the same value on each channel of a frame. At 44100 Hz, 0.5 s
// gives 22050 frames, and amplitude 0.5 peaks near 16384; above 1 the peaks would no longer fit 16
// bits.
inline PcmSound Tone(float hz, float seconds, int channels = 1, float amplitude = 0.5f) {
  PcmSound s;
  s.channels = channels;
  const int frames = int(seconds * s.sampleRate);
  for (int i = 0; i < frames; ++i) {
    const auto v = std::int16_t(
        std::lround(32767 * amplitude * std::sin(2 * 3.14159265 * hz * i / s.sampleRate)));
    for (int c = 0; c < channels; ++c) s.samples.push_back(v);
  }
  return s;
}

inline void WriteTone(const std::filesystem::path& file, float hz, float seconds,
                      int channels = 1) {
  std::string error;
  // ASSERT needs a void function and returns from this helper alone, so after a failed write the
  // calling test still runs on.
  ASSERT_TRUE(WriteWav(file, Tone(hz, seconds, channels), error)) << error;
}

inline void WriteText(const std::filesystem::path& file, std::string_view text) {
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // caller loads it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Buses SFX, SFX/UI (under SFX) and Music; a pause snapshot and a slow one; events over a
// 0.5 s tone ("tone.wav") and a 2 s one ("long.wav").
inline constexpr std::string_view kTestBank = R"({
  "buses": { "SFX": {}, "SFX/UI": { "parent": "SFX" }, "Music": { "volume": 0.5 } },
  "snapshots": {
    "Pause": { "buses": { "SFX": { "volume": 0.25, "lowpass": 800 } } },
    "Slow": { "buses": { "SFX": { "pitch": 0.5 } } }
  },
  "events": {
    "Beep": { "samples": ["tone.wav"], "bus": "SFX" },
    "Step": { "samples": ["tone.wav"], "bus": "SFX", "spatial": true, "maxDistance": 30 },
    "Click": { "samples": ["tone.wav"], "bus": "SFX/UI" },
    "Hum": { "samples": ["tone.wav"], "bus": "SFX", "loop": true },
    "Song": { "samples": ["long.wav"], "bus": "Music", "loop": true, "stream": true,
              "priority": 255 },
    "Low": { "samples": ["tone.wav"], "bus": "SFX", "priority": 10 },
    "High": { "samples": ["tone.wav"], "bus": "SFX", "priority": 200 },
    "Varied": { "samples": ["tone.wav", "long.wav"], "bus": "SFX", "volume": 0.5,
                "volumeVariation": 0.2, "pitchVariation": 0.1 }
  }
})";

// An engine on the null backend with the test bank loaded.
class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTone(dir_.path() / "tone.wav", 440, 0.5f);
    WriteTone(dir_.path() / "long.wav", 220, 2.0f);
    WriteText(dir_.path() / "bank.json", kTestBank);
    MakeEngine(AudioEngine::Options{});
  }

  void MakeEngine(const AudioEngine::Options& options) {
    // A test may call this again for other options; the old engine goes first, taking along the
    // backend that null_ points to.
    engine_.reset();
    auto backend = std::make_unique<NullAudioBackend>(32);
    // Taken before the move below, which empties the unique_ptr.
    null_ = backend.get();
    engine_ = std::make_unique<AudioEngine>(std::move(backend), options);
    std::string error;
    ASSERT_TRUE(engine_->LoadBank(dir_.path() / "bank.json", error)) << error;
    null_->ClearRecord();
  }

  AudioEngine& engine() { return *engine_; }
  NullAudioBackend& null() { return *null_; }
  const std::filesystem::path& dir() const { return dir_.path(); }

  std::vector<AudioRecordEntry> Entries(RecordKind kind) const {
    std::vector<AudioRecordEntry> out;
    for (const AudioRecordEntry& e : null_->record())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  const AudioRecordEntry& LastPlay() const {
    for (auto it = null_->record().rbegin(); it != null_->record().rend(); ++it)
      if (it->kind == RecordKind::Play) return *it;
    // Gives the returned reference something to point at when no play was recorded; the test is
    // marked failed but can run on.
    static const AudioRecordEntry none{};
    ADD_FAILURE() << "nothing was played";
    return none;
  }

 private:
  TempDir dir_;
  NullAudioBackend* null_ = nullptr;
  // Declared after dir_, so it is destroyed before the folder object.
  std::unique_ptr<AudioEngine> engine_;
};

}  // namespace lc::audio::testing
