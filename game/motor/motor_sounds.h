#pragma once
// The motor's sounds: 3D one-shots at the character, through the game's audio manager. Nothing
// plays (and no manager is made) while the game runs without an audio engine.
#include <string_view>

#include "engine/core/math.h"

namespace lc {

void PlayMotorSound(std::string_view soundName, const Vec3& position);
// Puts the slow-motion mix on and takes it off: the snapshot held by the object tagged
// "BulletTimeSnapshotManager", when there is one.
void StartBulletTimeSnapshot();
void StopBulletTimeSnapshot();

}  // namespace lc
