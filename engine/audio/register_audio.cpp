#include "engine/audio/register_audio.h"

namespace lc {

void RegisterAudioComponents() {}

}  // namespace lc
