#include "game/effects/register_effects.h"

#include "engine/core/type_builder.h"
#include "game/effects/blood_particle_manager.h"
#include "game/effects/bullet_impact.h"
#include "game/effects/bullet_impact_manager.h"
#include "game/effects/character_footstep_manager.h"
#include "game/effects/footprint_manager.h"
#include "game/effects/gun_effects.h"
#include "game/effects/gun_particles_manager.h"
#include "game/effects/hit_effect.h"

namespace lc {

void RegisterEffectsComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<GunEffects, Behaviour>("GunEffects");
  r.Register<GunParticlesManager, Behaviour>("GunParticlesManager");
  r.Register<BulletImpactManager, Behaviour>("BulletImpactManager");
  r.Register<BulletImpact, Behaviour>("BulletImpact");
  r.Register<BloodParticleManager, Behaviour>("BloodParticleManager");
  r.Register<HitEffect, Behaviour>("HitEffect");
  r.Register<FootprintManager, Behaviour>("FootprintManager");
  r.Register<CharacterFootstepManager, Behaviour>("CharacterFootstepManager");
}

}  // namespace lc
