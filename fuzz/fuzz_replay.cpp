// Input recordings given to --replay.
#include <string>

#include "engine/input/input_recording.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static lc::fuzz::ScratchFile file("lc-fuzz-replay.jsonl");
  std::string error;
  auto replay = lc::InputReplay::Load(file.Write(data, size), error);
  if (!replay) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  while (!replay->finished()) {
    if (auto dt = replay->PeekDelta(); !dt || !(*dt >= 0)) __builtin_trap();
    replay->Next();
  }
  return 0;
}
