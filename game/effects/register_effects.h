#pragma once

namespace lc {

// GunEffects, GunParticlesManager, BulletImpactManager, BulletImpact, BloodParticleManager,
// HitEffect, FootprintManager, CharacterFootstepManager. Idempotent.
void RegisterEffectsComponents();

}  // namespace lc
