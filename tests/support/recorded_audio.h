#pragma once
// The sound device of game tests: an audio engine over the game's own banks on the null
// backend, which records what was played instead of sounding it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_engine.h"
#include "engine/audio/null_backend.h"

namespace lc::test {

class RecordedAudio {
 public:
  // Makes the engine current and loads content/audio/banks.json; false with the loader's
  // message when the banks do not load.
  bool Start(std::string& error) {
    auto backend = std::make_unique<audio::NullAudioBackend>();
    backend_ = backend.get();
    engine_ = std::make_unique<audio::AudioEngine>(std::move(backend));
    return engine_->LoadBank(std::filesystem::path(LC_SOURCE_DIR) / "content/audio/banks.json",
                             error);
  }
  void Stop() {
    engine_.reset();
    backend_ = nullptr;
  }
  // How many times the event path ("event:/Critical") was played so far.
  int Played(std::string_view path) const {
    int n = 0;
    if (backend_)
      for (const auto& e : backend_->record())
        n += e.kind == audio::RecordKind::Play && e.path == path;
    return n;
  }

 private:
  audio::NullAudioBackend* backend_ = nullptr;
  std::unique_ptr<audio::AudioEngine> engine_;
};

}  // namespace lc::test
