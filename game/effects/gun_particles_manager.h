#pragma once
// The muzzle flashes and ejected shells of every gun: pools of 30 small flashes, 30 large
// flashes and 30 shells under "GunParticleContainer", made on the first frame (on the level's
// "GameManager"). A gun's effects ask for one to be shown for a while; it comes back by itself.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace lc {

template <class T>
class TypeBuilder;
class GameObject;
class PoolManager;
namespace data {
class Prefab;
}

enum class GunParticle { Small, Large, Shell };

class GunParticlesManager : public Behaviour {
 public:
  static constexpr int kPoolSize = 30;

  // ---- designer settings: the templates
  AssetRef<data::Prefab> smallParticle;
  AssetRef<data::Prefab> largeParticle;
  AssetRef<data::Prefab> shellParticle;

  GunParticlesManager();
  ~GunParticlesManager() override;

  // After `delay` seconds of game time takes a particle of that kind, parents it to `parent`
  // (none: the scene root) at `localPosition` without rotation, plays it and gives it back
  // `keep` seconds later. Nothing is shown when every copy is out.
  void Show(GunParticle kind, GameObject* parent, const Vec3& localPosition, float delay,
            float keep);

  const PoolManager* pool(GunParticle kind) const;

  void Start() override;

  static void Reflect(TypeBuilder<GunParticlesManager>& t);

 private:
  static Routine ShowLater(GunParticlesManager* self, GunParticle kind, Ref<GameObject> parent,
                           bool parented, Vec3 localPosition, float delay, float keep);
  void ShowNow(GunParticle kind, GameObject* parent, const Vec3& localPosition, float keep);
  PoolManager* poolOf(GunParticle kind) const;

  std::unique_ptr<PoolManager> smallParticles;
  std::unique_ptr<PoolManager> largeParticles;
  std::unique_ptr<PoolManager> shellParticles;
};

}  // namespace lc
