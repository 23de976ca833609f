#pragma once
// The driver commands that need the whole game (input, physics, the save database), added by
// both the headless and the window runner.
namespace lc::automation {
class Driver;
}

namespace lc {

// state, screen_point, touch, raycast, events, social_events, hit.
void AddAppCommands(automation::Driver& driver);

}  // namespace lc
