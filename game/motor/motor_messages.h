#pragma once
// Messages the character motor, its health, its guns and the projectiles send to a character's
// object.
#include "engine/core/message.h"
#include "game/motor/hit.h"

namespace lc {

inline const Message<Hit> kOnHit{"OnHit"};
inline const Message<void> kOnDead{"OnDead"};
// Twice per walking cycle, from the motor's animator update.
inline const Message<void> kOnFootstep{"OnFootstep"};
inline const Message<void> kOnJump{"OnJump"};
// To the gun in hand when the motor starts a reload (no receiver required).
inline const Message<void> kOnReloadStart{"OnReloadStart"};
// To the gun's own object for each shot, with the seconds by which the shot is late within the
// frame (several shots can leave in one long frame).
inline const Message<float> kOnFire{"OnFire"};
// To the gun's owner when its firing starts and stops (no receiver required).
inline const Message<void> kOnStartGunFire{"OnStartGunFire"};
inline const Message<void> kOnStopGunFire{"OnStopGunFire"};

}  // namespace lc
