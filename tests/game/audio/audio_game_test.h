/*
 * Runs game sounds without a device and lets a test read back what would have been heard. SetUp
 * builds the engine on a recording backend, loads the bank, then makes a world whose audio system
 * drives that engine. Tests act on the world, advance it with Step and query the backend's record
 * through Recorded or Plays.
 */
#pragma once
// A world with the game's sound components registered and an audio engine on the null backend
// with the game's own bank, advanced by the audio system each frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/audio/register_audio_game.h"

namespace lc::test {

class AudioGameTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    RegisterAudioGameComponents();
    // A fixed seed makes random choices repeat from run to run.
    Random::InitState(777);
    auto backend = std::make_unique<audio::NullAudioBackend>();
    // The pointer is taken before the move; the engine owns the backend from then on.
    null_ = backend.get();
    engine_ = std::make_unique<audio::AudioEngine>(std::move(backend));
    std::string error;
    ASSERT_TRUE(
        engine_->LoadBank(std::filesystem::path(LC_SOURCE_DIR) / "content/audio/banks.json", error))
        << error;
    world_ = std::make_unique<World>();
    world_->SetActiveScene(world_->CreateScene("Level"));
    system_ = std::make_unique<audio::AudioSystem>(*engine_);
    world_->AddSystem(*system_);
  }

  // Order matters: the world uses the system and the system uses the engine, so each goes before
  // what it refers to. A second call finds empty pointers and does nothing, so a test may call it
  // early.
  void TearDown() override {
    world_.reset();  // components stop their sounds as they go
    system_.reset();
    engine_.reset();
  }

  World& world() { return *world_; }
  audio::AudioEngine& engine() { return *engine_; }
  audio::NullAudioBackend& null() { return *null_; }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->Step(kFrame);
  }

  // Returns copies in the order recorded; an empty path matches every entry of that kind.
  std::vector<audio::AudioRecordEntry> Recorded(audio::RecordKind kind,
                                                std::string_view path = {}) const {
    std::vector<audio::AudioRecordEntry> out;
    for (const auto& e : null_->record())
      if (e.kind == kind && (path.empty() || e.path == path)) out.push_back(e);
    return out;
  }
  std::vector<audio::AudioRecordEntry> Plays(std::string_view path = {}) const {
    return Recorded(audio::RecordKind::Play, path);
  }

 private:
  audio::NullAudioBackend* null_ = nullptr;
  std::unique_ptr<audio::AudioEngine> engine_;
  std::unique_ptr<World> world_;
  std::unique_ptr<audio::AudioSystem> system_;
};

}  // namespace lc::test
