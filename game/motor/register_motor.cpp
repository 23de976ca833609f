#include "game/motor/register_motor.h"

#include "engine/core/type_builder.h"
#include "game/motor/character_health.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"
#include "game/motor/gun.h"

namespace lc {

void RegisterMotorComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<Gun, Behaviour>("Gun");
  r.Register<Cover, Behaviour>("Cover");
  r.Register<CharacterHealth, Behaviour>("CharacterHealth");
  r.Register<CharacterMotor, Behaviour>("CharacterMotor");
}

}  // namespace lc
