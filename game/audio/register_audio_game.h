#pragma once

namespace lc {

// AudioManager, AudioSnapshotManager, MusicManager, CharacterSounds, AudioPreferencesManager.
// Idempotent.
void RegisterAudioGameComponents();

}  // namespace lc
