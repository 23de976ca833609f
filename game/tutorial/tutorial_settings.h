#pragma once
// The settings a tutorial launch forces (portrait, the standard HUD layout) are given back on
// every way out of the tutorial by the match manager. A run that ended inside the tutorial (the
// window closed, the process killed) left them forced, with the keys that record what was
// changed still set: the next start gives them back here.
namespace lc {

namespace store {
class Preferences;
}

// Restores what an unfinished tutorial forced and clears its records; nothing when none is set.
void GiveBackTutorialSettings(store::Preferences& prefs);

}  // namespace lc
