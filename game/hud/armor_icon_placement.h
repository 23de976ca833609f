#pragma once
// The enemy's HUD in the world: the marker under its feet and the ring of its targeting meter,
// shown together while the enemy is in play. The spawner turns them on when it spawns the enemy
// and the character motor off when it dies; the armour, head-armour and stun icons are designer
// references kept with them.
//
// Put it on the enemy's root object, where the spawner and the motor look for it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/motor/motor_hooks.h"
#include "game/spawning/spawn_hooks.h"

namespace lc {

template <class T>
class TypeBuilder;
class EnemyAttributes;
class GameObject;

class ArmorIconPlacement : public Behaviour, public SpawnedEnemyArmorHud, public MotorArmorIcons {
 public:
  // ---- designer fields
  // The marker under the enemy. Held by its object: a weak handle cannot point at a transform,
  // and the object owns exactly one.
  Ref<GameObject> characterCircle;
  Ref<GameObject> noArmorIcon;
  Ref<GameObject> halfArmorIcon;
  Ref<GameObject> fullArmorIcon;
  Ref<GameObject> noHeadArmorIcon;
  Ref<GameObject> halfHeadArmorIcon;
  Ref<GameObject> fullHeadArmorIcon;
  Ref<GameObject> stunCounter1;
  Ref<GameObject> stunCounter2;
  Ref<GameObject> stunCounter3;
  Ref<GameObject> progressRing;  // the ring of the targeting meter

  // Shows (true) or hides the marker's and the ring's objects together.
  void switchHUD(bool state);
  void turnOnHUD() override { switchHUD(true); }
  void turnOffHUD() { switchHUD(false); }
  void HideIcons() override { turnOffHUD(); }

  static void Reflect(TypeBuilder<ArmorIconPlacement>& t);

 private:
  // The icons' placement state; nothing here places the icons yet.
  Ref<EnemyAttributes> attributes;
  Ref<GameObject> activeHeadIcon;
  Ref<GameObject> activeBodyIcon;
  Vec3 headPositionOffset{0};
  Vec3 bodyPositionOffset{0};
  Vec3 rotationOffset{0};
};

}  // namespace lc
