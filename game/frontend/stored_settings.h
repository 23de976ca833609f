#pragma once
// What the stored settings decide before any scene runs: the app calls this once its audio
// engine and localization service exist, so the first scene (the splash, or any scene started
// with --scene) already sounds and reads as the player left it. The settings component applies
// the same again whenever a scene that holds one starts.
namespace lc {

// The stored "AudioMuted" and "SfxMuted" (0 on, 1 muted; anything else leaves the bus alone) to
// the "Music" and "SFX" buses, and the stored "LANGUAGE" (the first language when it is out of
// range) to the localization service. Without a save, a sound engine or a service, that part is
// skipped.
void ApplyStoredSettings();

// Turns the screen to the stored "Orientation": 0 portrait, 1 landscape (left); any other value
// (a damaged save) leaves it as it is.
void RequestStoredOrientation();

}  // namespace lc
