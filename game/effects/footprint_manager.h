#pragma once
// The footprints hidden enemies leave: a pool of 30 under "FootprintContainer", made on the
// first frame (on the level's "GameManager"). Each print plays its animation and goes back
// when the animation's clip has run.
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

class FootprintManager : public Behaviour {
 public:
  static constexpr int kPoolSize = 30;

  AssetRef<data::Prefab> footprint;  // the template; designer setting

  FootprintManager();
  ~FootprintManager() override;

  // Puts a print at `position` turned to `eulerAngles`, plays its animation and takes it back
  // after the clip's length. False when every print is out.
  bool Place(const Vec3& position, const Vec3& eulerAngles);
  const PoolManager* pool() const { return footprintPool.get(); }

  void Start() override;

  static void Reflect(TypeBuilder<FootprintManager>& t);

 private:
  std::unique_ptr<PoolManager> footprintPool;
};

}  // namespace lc
