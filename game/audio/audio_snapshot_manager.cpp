#include "game/audio/audio_snapshot_manager.h"

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_path.h"

namespace lc {

void AudioSnapshotManager::Reflect(TypeBuilder<AudioSnapshotManager>& t) {
  t.Field("snapshotName", &AudioSnapshotManager::snapshotName,
          "snapshot name under \"snapshot:/\"");
  t.Method("Play", &AudioSnapshotManager::Play);
  t.Method("Stop", &AudioSnapshotManager::Stop);
}

void AudioSnapshotManager::CreateInstance() {
  if (snapshot.IsValid()) return;
  if (audio::AudioEngine* engine = audio::AudioEngine::CurrentOrNull())
    snapshot = engine->CreateInstance(audio::AudioPath(audio::kSnapshotPrefix, snapshotName));
}

void AudioSnapshotManager::Start() {
  CreateInstance();
}

void AudioSnapshotManager::Play() {
  // The match manager may pause in its own first frame, before ours has run.
  CreateInstance();
  snapshot.Start();
}

void AudioSnapshotManager::Stop() {
  snapshot.Stop();
}

void AudioSnapshotManager::OnDestroy() {
  snapshot.Release();  // a released snapshot is taken off at once
}

}  // namespace lc
