#pragma once
// One side of a piece of cover: a box collider (normally a trigger on the layer "Cover") laid
// over the strip of floor where a character shelters, its forward axis pointing from that strip
// over the obstacle toward the enemy. The box's height is the cover's height: a character stands
// behind a tall cover and crouches behind a low one.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <vector>

namespace lc {

template <class T>
class TypeBuilder;
class BoxCollider;
class GameObject;
struct RaycastHit;

class Cover : public Behaviour {
 public:
  bool Traversable = false;  // a character can go over it (InputTraversal)
  bool IsVault = true;       // over it to the far side; false: up onto it
  bool Drop = false;         // the far side lies lower: the vault ends in a fall
  bool OpenLeft = false;     // a character can lean out at its left end
  bool OpenRight = false;
  float UpOffset = 0;       // metres added to the clearance of a vault or climb
  float ForwardOffset = 0;  // metres added to how far past the obstacle a vault lands

  // Horizontal facing, unit length: from the sheltered strip over the obstacle.
  Vec3 Forward() const;
  Vec3 Right() const {
    const Vec3 f = Forward();
    return Vec3(f.z, 0, -f.x);
  }
  // Height of the sheltering box above its base (world units; 0 without a box).
  float Height() const;
  // Lower than `tallThreshold` metres: a character crouches behind it.
  bool IsLow(float tallThreshold) const { return Height() < tallThreshold; }

  void Awake() override;

  static void Reflect(TypeBuilder<Cover>& t);

 private:
  Ref<BoxCollider> box_;
  // Forward() as of the transform's change count it was worked out at.
  mutable Vec3 forward_{0, 0, 1};
  mutable std::uint32_t forwardChanges_ = 0;
  mutable bool forwardKnown_ = false;
};

// Whether `coverObject` stands between `attacker` and `target` on a ray at waist height through
// the "Cover" layer and the target's own layer: true when the cover is met first, or when the
// ray meets neither (also for a zero-length ray). A null cover counts only the target's hit.
// `hits` is scratch space, so a caller that asks every frame does not allocate.
bool CoverStandsBetween(const GameObject& attacker, const GameObject& target,
                        const GameObject* coverObject, std::vector<RaycastHit>& hits);

// The same test in two halves, for a caller that casts the ray elsewhere (on a worker thread):
// the ray (false for a zero-length one, which counts as sheltered), and the verdict on its hits.
struct CoverLine {
  Vec3 from{0}, direction{0};
  float length = 0;
  std::uint32_t mask = 0;
};
bool CoverLineBetween(const GameObject& attacker, const GameObject& target, CoverLine& line);
bool CoverMetFirst(const std::vector<RaycastHit>& hits, const GameObject* coverObject,
                   const GameObject& target);

}  // namespace lc
