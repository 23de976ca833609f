/*
 * Passes the motor's one-shot sounds to the audio manager and switches the slow-motion mix through
 * a holder object found by tag on each call. A missing audio engine, holder or snapshot component
 * turns the call into a no-op.
 */
#include "game/motor/motor_sounds.h"

#include "engine/audio/audio_engine.h"
#include "engine/core/world.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_snapshot_manager.h"

namespace lc {

void PlayMotorSound(std::string_view soundName, const Vec3& position) {
  if (!audio::AudioEngine::CurrentOrNull()) return;
  AudioManager::Instance().Play3DSound(soundName, position);
}

namespace {

AudioSnapshotManager* BulletTimeSnapshot() {
  const GameObject* holder = World::Current().FindWithTag("BulletTimeSnapshotManager");
  return holder ? holder->GetComponent<AudioSnapshotManager>() : nullptr;
}

}  // namespace

void StartBulletTimeSnapshot() {
  if (auto* snapshot = BulletTimeSnapshot()) snapshot->Play();
}

void StopBulletTimeSnapshot() {
  if (auto* snapshot = BulletTimeSnapshot()) snapshot->Stop();
}

}  // namespace lc
