#pragma once
// {"cmd":"state"}: the match as a QA script sees it — scene, clock, pause, the player, score,
// kills, spawns and every active enemy.
namespace lc::automation {
class Driver;
}

namespace lc {

void AddStateCommand(automation::Driver& driver);

}  // namespace lc
