#pragma once
// The one line an autoplay run prints at its end: the match as it stands (mode, difficulty,
// score, kills, spawns, game seconds since the match started, whether it ended) and what its
// frames cost. JSON, so scripts and benchmarks read it.
#include <string>

namespace lc {

class AutoplayBot;
class FrameCost;

std::string AutoplayReport(const AutoplayBot& bot, const FrameCost& cost);

}  // namespace lc
