#include "app/replay_header.h"

#include <cstdio>

#include "app/build_id.h"
#include "app/content_hash.h"
#include "app/engine_host.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_system.h"

namespace lc {

RecordingInfo ThisRunInfo(EngineHost& engine) {
  RecordingInfo info;
  info.seed = Random::Seed();
  info.build = BuildId();
  info.content = ContentHash(engine.contentDir());
  info.scene = engine.scenes().activeSceneName();
  return info;
}

bool TakeUpReplay(const std::string& file, std::optional<std::uint32_t> seedGiven,
                  HostOptions& host, RecordingInfo& info, std::string& error) {
  if (!InputReplay::ReadInfo(file, info, error)) return false;
  if (info.seed && seedGiven && *seedGiven != *info.seed) {
    error = file + " was recorded with --seed " + std::to_string(*info.seed) + "; --seed " +
            std::to_string(*seedGiven) + " would play another match (leave it out)";
    return false;
  }
  if (info.seed) {
    host.seed = *info.seed;
  } else {
    std::fprintf(stderr,
                 "lastcall: %s does not say which seed it was recorded with; replaying with "
                 "seed %u\n",
                 file.c_str(), host.seed);
  }
  Screen& screen = Screen::Current();
  screen.width = info.screenWidth;
  screen.height = info.screenHeight;
  screen.orientation =
      info.landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  return true;
}

bool StartInputFiles(EngineHost& engine, const std::string& recordFile,
                     const std::string& replayFile, std::string& error) {
  if (!recordFile.empty() &&
      !engine.inputSystem().StartRecording(recordFile, ThisRunInfo(engine), error))
    return false;
  return replayFile.empty() || engine.inputSystem().StartReplay(replayFile, error);
}

void SayHowReplayDiffers(const std::string& file, const RecordingInfo& info,
                         const EngineHost& engine) {
  if (!info.build.empty() && info.build != BuildId())
    std::fprintf(stderr,
                 "lastcall: %s was recorded by build %s; this is build %s: the replay may play "
                 "differently\n",
                 file.c_str(), info.build.c_str(), BuildId());
  if (!info.content.empty()) {
    const std::string content = ContentHash(engine.contentDir());
    if (content != info.content)
      std::fprintf(stderr,
                   "lastcall: %s was recorded on other content (hash %s; this content is %s): "
                   "the replay may play differently\n",
                   file.c_str(), info.content.c_str(), content.c_str());
  }
}

}  // namespace lc
