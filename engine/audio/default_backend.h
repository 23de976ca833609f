#pragma once
// The backend a run starts with: the null backend when headless, else the default sound device,
// or the null backend (said once in the log) when there is none.
#include <memory>

#include "engine/audio/audio_backend.h"

namespace lc::audio {

std::unique_ptr<AudioBackend> MakeDefaultBackend(bool headless, int voices = 32);

}  // namespace lc::audio
