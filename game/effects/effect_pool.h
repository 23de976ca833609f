#pragma once
// What every effect owner shares: a pool of copies of a prefab under a named container, built on
// the owner's first frame, and the hand-back of a shown copy after a number of seconds of game
// time. The wait runs on the owner (an object of the level that stays active), not on whatever
// the effect was shown on: a gun put away or an enemy's body given back to its pool would
// otherwise take the wait with it, and the copy would never come home.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/spawning/pool_manager.h"

namespace lc {

namespace data {
class Prefab;
}
class GameObject;

// A pool of `size` copies of `prefab` under `container`; null (and logged) without a template.
std::unique_ptr<PoolManager> MakeEffectPool(const Behaviour& owner,
                                            const AssetRef<data::Prefab>& prefab, int size,
                                            const char* container);

// Shows `copy` (already placed and activated by the caller) for `seconds` of game time and then
// puts it back into `pool`. The pool must live as long as `owner`.
void ReturnToPoolLater(Behaviour& owner, PoolManager& pool, GameObject& copy, float seconds);

// Stops and restarts every particle system of the copy, so a reused one starts afresh.
void RestartParticles(GameObject& copy);

// Room for `count` more children, so parenting effects to it during play does not allocate.
void ReserveEffectChildren(GameObject& parent, int count);

}  // namespace lc
