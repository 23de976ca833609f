#pragma once
// The driver commands that need the whole game (input, physics, the save database), added by
// both the headless and the window runner.
namespace lc::automation {
class Driver;
}

namespace lc {

// touch, raycast, events, social_events.
void AddAppCommands(automation::Driver& driver);

}  // namespace lc
