/*
 * Chooses the backend without ever failing: a device that does not open is replaced by a null
 * backend with the same voice count, so callers need no null check.
 */
#include "engine/audio/default_backend.h"

#include <string>

#include "engine/audio/null_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"

namespace lc::audio {

std::unique_ptr<AudioBackend> MakeDefaultBackend(bool headless, int voices) {
  if (headless) return std::make_unique<NullAudioBackend>(voices);
  std::string error;
  if (auto device = OpenAlBackend::OpenDefault(voices, error)) return device;
  log::Warn("audio: {}; the game runs without sound", error);
  return std::make_unique<NullAudioBackend>(voices);
}

}  // namespace lc::audio
