#pragma once
// What a recording keeps of the run it was made in, and how a replay takes it up: the seed and
// the screen before the engine starts, then a word about a different build or content before
// the first frame.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/input_recording.h"

namespace lc {

class EngineHost;
struct HostOptions;

// The seed, build, content and scene of this run (the input system adds the screen).
RecordingInfo ThisRunInfo(EngineHost& engine);

// Reads the recording's header into `info`, takes its seed into `host` and its screen size and
// orientation into lc::Screen. `seedGiven` is the command line's --seed, if any: one that
// differs from the recorded seed is an error, since it would play another match. False with
// `error` set.
bool TakeUpReplay(const std::string& file, std::optional<std::uint32_t> seedGiven,
                  HostOptions& host, RecordingInfo& info, std::string& error);

// `--record FILE` / `--replay FILE` from the next frame on; false with `error` set.
bool StartInputFiles(EngineHost& engine, const std::string& recordFile,
                     const std::string& replayFile, std::string& error);

// One line on standard error for each way this run differs from the recorded one.
void SayHowReplayDiffers(const std::string& file, const RecordingInfo& info,
                         const EngineHost& engine);

}  // namespace lc
