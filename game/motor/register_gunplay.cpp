/*
 * Enters the gunplay component types in the component registry, each under a text name and with
 * its base type. The motor's types go in first, and AimingBase goes in ahead of TouchAiming, the
 * one type here whose base is not Behaviour itself.
 */
#include "game/motor/register_gunplay.h"

#include "engine/core/type_builder.h"
#include "game/ai/gameplay_zone.h"
#include "game/controls/aiming_base.h"
#include "game/controls/touch_aiming.h"
#include "game/motor/bullet_manager.h"
#include "game/motor/gun_ammo.h"
#include "game/motor/mobile_controller.h"
#include "game/motor/projectile.h"
#include "game/motor/register_motor.h"

namespace lc {

void RegisterGunplayComponents() {
  RegisterMotorComponents();
  auto& r = ComponentRegistry::Instance();
  r.Register<GameplayZone, Behaviour>("GameplayZone");
  r.Register<MobileController, Behaviour>("MobileController");
  r.Register<Projectile, Behaviour>("Projectile");
  r.Register<BulletManager, Behaviour>("BulletManager");
  r.Register<AimingBase, Behaviour>("AimingBase");
  r.Register<TouchAiming, AimingBase>("TouchAiming");
  r.Register<GunAmmo, Behaviour>("GunAmmo");
}

}  // namespace lc
