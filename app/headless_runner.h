#pragma once
// Runs the game without a window: a fixed frame delta and a seeded generator, so the same seed
// and input give the same run.
#include <iosfwd>
#include <string>

namespace lc {

class EngineHost;
class World;

struct RunOptions {
  bool headless = false;
  std::string scene;
  long frames = 0;
  double seconds = 0;
  double fixedDt = 1.0 / 60.0;
  std::string recordFile;  // store this run's input, frame by frame
  std::string replayFile;  // run the recorded input (and frame deltas) instead of live input
  // The bot plays the match through the touch input until it ends or the frames or seconds
  // run out (kAutoplayLongestSeconds when neither is given), then one JSON line is printed.
  bool autoplay = false;
};

// A bot's match that neither ends nor is given a length stops after this much game time.
inline constexpr double kAutoplayLongestSeconds = 3600;

// The match a bot plays when no scene is asked for.
inline constexpr const char* kAutoplayScene = "Nightclub 1";

// The scene a run starts in: the one asked for, else the bot's match for --autoplay, else the
// first scene of the build list (the splash).
std::string FirstScene(const RunOptions& options);

// "state hash at frame N: H" in the log, so two runs can be compared frame for frame: the first
// every so many frames, the second at the end of a run.
void LogStateHashAtInterval(const World& world);
void LogStateHash(const World& world);

int RunHeadless(EngineHost& engine, const RunOptions& options);
int RunAutomation(EngineHost& engine, const RunOptions& options, std::istream& in,
                  std::ostream& out);

}  // namespace lc
