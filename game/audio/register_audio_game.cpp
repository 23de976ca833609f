/*
 * Enters the game's audio components in the shared registry, each under its own class name and
 * with Behaviour as its base.
 */
#include "game/audio/register_audio_game.h"

#include "engine/core/type_builder.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_preferences_manager.h"
#include "game/audio/audio_snapshot_manager.h"
#include "game/audio/character_sounds.h"
#include "game/audio/music_manager.h"

namespace lc {

void RegisterAudioGameComponents() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  // Behaviour is entered with itself as base, ahead of the components that name it as theirs.
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<AudioManager, Behaviour>("AudioManager");
  r.Register<AudioSnapshotManager, Behaviour>("AudioSnapshotManager");
  r.Register<MusicManager, Behaviour>("MusicManager");
  r.Register<CharacterSounds, Behaviour>("CharacterSounds");
  r.Register<AudioPreferencesManager, Behaviour>("AudioPreferencesManager");
}

}  // namespace lc
