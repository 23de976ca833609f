#pragma once
// On everything a bullet can strike. On scenery ("Effect" empty) a hit leaves the impact mark
// the shooter's gun names, turned toward the shooter; on a character ("Effect" set: flesh) a
// hit aimed at it sprays blood along the shooter's facing. Both come from the level's pools
// and go back after the tuning record's dissipate times.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
struct Hit;
class BloodParticleManager;
class BulletImpactManager;
class GameplayStats;

// The yaw, in degrees, that turns a mark at `from` to face `toward` (0 faces +z, 90 faces +x).
float YawToward(const Vec3& from, const Vec3& toward);

class HitEffect : public Behaviour {
 public:
  static constexpr float kRaise = 0.1f;  // metres above the hit point

  Ref<GameObject> Effect;      // designer setting: set on characters (flesh), empty on scenery
  float DestroyAfter = 0.85f;  // seconds a blood spray stays; hitEffectDissipateTime at start

  void OnHit(const Hit& hit);

  void Start() override;

  static void Reflect(TypeBuilder<HitEffect>& t);

 private:
  void FindReferences();
  GameObject* TakeImpact(const Hit& hit, int& size);

  Ref<BulletImpactManager> impactsManager;
  Ref<BloodParticleManager> bloodParticleMgn;
  Ref<GameplayStats> gameManager;
  bool referencesFound_ = false;
};

}  // namespace lc
