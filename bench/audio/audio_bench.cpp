// The audio engine's per-frame costs on the null backend (the engine's own work; a device adds
// OpenAL's calls on top): a positioned one-shot with a full pool, a snapshot change re-mixing
// every voice, and the frame update.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_path.h"
#include "engine/audio/null_backend.h"

namespace {

std::unique_ptr<lc::audio::AudioEngine> GameEngine() {
  auto engine =
      std::make_unique<lc::audio::AudioEngine>(std::make_unique<lc::audio::NullAudioBackend>());
  std::string error;
  if (!engine->LoadBank(std::filesystem::path(LC_SOURCE_DIR) / "content/audio/banks.json", error))
    throw std::runtime_error(error);
  return engine;
}

void BM_PlayOneShot3D(benchmark::State& state) {
  auto engine = GameEngine();
  float x = 0;
  for (auto _ : state) {
    engine->PlayOneShot(lc::audio::AudioPath(lc::audio::kEventPrefix, "EnemyFootsteps"),
                        lc::Vec3{x, 0, 3});
    x += 0.01f;
  }
}
BENCHMARK(BM_PlayOneShot3D);

void BM_SnapshotToggleWithFullPool(benchmark::State& state) {
  auto engine = GameEngine();
  for (int i = 0; i < 40; ++i) engine->PlayOneShot("event:/Shot", lc::Vec3{0, 0, 5});
  lc::audio::EventInstance pause = engine->CreateInstance("snapshot:/Pause");
  for (auto _ : state) {
    pause.Start();
    pause.Stop();
  }
}
BENCHMARK(BM_SnapshotToggleWithFullPool);

void BM_UpdateWithFullPool(benchmark::State& state) {
  auto engine = GameEngine();
  lc::audio::EventInstance song = engine->CreateInstance("event:/ClubBeat");
  song.Start();
  for (auto _ : state) {
    for (int i = 0; i < 40; ++i) engine->PlayOneShot("event:/Shot", lc::Vec3{0, 0, 5});
    engine->Update(1.0f / 60);
  }
}
BENCHMARK(BM_UpdateWithFullPool);

}  // namespace
