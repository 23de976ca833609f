#pragma once
// A fired bullet. The shot's outcome was decided before it left the gun: the bullet only flies
// its distance and then delivers "OnHit" to the victim it carries (or to the scenery it was
// aimed at). Bullets are pooled by the BulletManager; the gun sets every field a shot needs.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/motor/hit.h"

namespace lc {

template <class T>
class TypeBuilder;
class BulletManager;
class GameObject;

// On each enemy, the kill marker's memory of how the player's last hit landed (the popup
// messages implement it next to their Behaviour base).
class ProjectileHitMarker {
 public:
  virtual ~ProjectileHitMarker() = default;
  // Told by the player's bullet just before its hit is delivered.
  virtual void SetCriticalHit(bool critical) = 0;
};

class Projectile : public Behaviour {
 public:
  float Speed = 100;           // metres per second; from the tuning record on the first frame
  float Distance = 0;          // metres to fly
  Vec3 Direction{0, 0, 1};     // unit
  Ref<GameObject> Target;      // struck when there is no kill target (scenery only)
  Ref<GameObject> KillTarget;  // the victim decided by the shooter
  lc::Hit Hit;
  bool strayShot = false;
  bool critical = false;

  float path() const { return _path; }

  void Start() override;
  void OnEnable() override;
  void Update() override;

  static void Reflect(TypeBuilder<Projectile>& t);

 private:
  void Arrive();

  float _path = 0;
  Ref<BulletManager> bulletMgn;
};

}  // namespace lc
