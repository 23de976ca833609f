#pragma once
// How the loaded level's match went, in one sentence for the end of a headless run.
#include <string>

namespace lc {

class World;

// "the match ended after 41.3 s of game time: the player was killed by /HenchmanPrivate 3;
// score 1200, 4 kills", or that it is still on; empty when the scene holds no match.
std::string MatchOutcome(const World& world);

}  // namespace lc
