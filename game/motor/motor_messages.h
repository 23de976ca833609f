#pragma once
// Messages the character motor, its health and the projectiles send to a character's object.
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

}  // namespace lc
