#include "game/audio/music_manager.h"

#include "engine/core/random.h"
#include "game/audio/audio_manager.h"

namespace lc {

void MusicManager::Reflect(TypeBuilder<MusicManager>& t) {
  t.Field("songs", &MusicManager::songs, "music event names under \"event:/\"");
}

void MusicManager::Start() {
  if (songs.empty()) return;
  const int index = Random::Range(0, static_cast<int>(songs.size()));
  musicEvent = AudioManager::Instance().GetEventInstance(songs[static_cast<std::size_t>(index)]);
  musicEvent.Start();
}

void MusicManager::OnDestroy() {
  // With no songs, Start made no instance, so there is nothing to stop.
  if (songs.empty()) return;
  musicEvent.Stop();
  musicEvent.Release();
}

}  // namespace lc
