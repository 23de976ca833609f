#pragma once
// {"cmd":"key","key":K,"down":B} and {"cmd":"pad","button":N,"down":B}: a keyboard key (by SDL's
// name: "Down", "Tab", "Return", "Escape", ...) or a gamepad button (by SDL's game-controller
// name: "a", "b", "dpup", "start", ...) goes down or up from the next step; without "down" it is
// pressed and released, which the next step sees as one press. So a script can work the menus as
// a keyboard or a pad would.
namespace lc::automation {
class Driver;
}

namespace lc {

void AddKeyCommands(automation::Driver& driver);

}  // namespace lc
