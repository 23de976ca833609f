/*
 * Enters the motor's component types in the component registry, and its animator state behaviours
 * in a registry of their own. Behaviour goes in first, with itself as its base, because the
 * components after it name it as theirs.
 */
#include "game/motor/register_motor.h"

#include "engine/anim/state_behaviour.h"
#include "engine/core/type_builder.h"
#include "game/motor/character_health.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"
#include "game/motor/cover_vault_fallback.h"
#include "game/motor/fix_angle_slippage.h"
#include "game/motor/gun.h"
#include "game/motor/land_behavior.h"
#include "game/motor/rolling_finished.h"

namespace lc {

void RegisterMotorComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<Gun, Behaviour>("Gun");
  r.Register<Cover, Behaviour>("Cover");
  r.Register<CharacterHealth, Behaviour>("CharacterHealth");
  r.Register<CharacterMotor, Behaviour>("CharacterMotor");
  r.Register<CoverVaultFallback, Behaviour>("CoverVaultFallback");
  r.Register<FixAngleSlippage, Behaviour>("FixAngleSlippage");
  // These hang on animator states rather than on objects, so they are registered without a base
  // type.
  auto& states = StateBehaviourRegistry::Instance();
  states.Register<RollingFinished>("RollingFinished");
  states.Register<LandBehavior>("LandBehavior");
}

}  // namespace lc
