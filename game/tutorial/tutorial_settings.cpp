#include "game/tutorial/tutorial_settings.h"

#include "engine/core/log.h"
#include "engine/store/preferences.h"

namespace lc {

void GiveBackTutorialSettings(store::Preferences& prefs) {
  const bool portrait = prefs.GetInt("RevertFromPortrait", 0) == 1;
  const bool flip = prefs.GetInt("RevertFromFlip", 0) == 1;
  const bool invert = prefs.GetInt("RevertFromInvert", 0) == 1;
  if (!portrait && !flip && !invert) return;
  // Only what was forced: the other layout keys are the player's own.
  if (portrait) prefs.SetInt("Orientation", 1);
  if (flip) prefs.SetInt("FlippedHUD", 0);
  if (invert) prefs.SetInt("InvertedHUD", 0);
  prefs.SetInt("RevertFromPortrait", 0);
  prefs.SetInt("RevertFromFlip", 0);
  prefs.SetInt("RevertFromInvert", 0);
  log::Info("the last run ended in the tutorial: its orientation and HUD settings are given back");
}

}  // namespace lc
