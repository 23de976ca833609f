#pragma once
// Every sound file the game's banks use, made from code. Names are the WAV file names.
#include <string>
#include <vector>

#include "tools/sfx/dsp.h"

namespace lc::sfx {

struct SoundFile {
  std::string name;
  Signal signal;
};

std::vector<SoundFile> MakeEffects();
std::vector<SoundFile> MakeSongs();

}  // namespace lc::sfx
