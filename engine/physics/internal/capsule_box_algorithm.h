#pragma once
// Contacts between a capsule and a box found directly (closest points of a segment and a box)
// instead of by the general convex search, which costs several times more for this pair, the
// one every character has with the floor, the walls and the furniture. Internal to
// engine/physics.
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace lc::physics_internal {

class CapsuleBoxCreateFunc final : public btCollisionAlgorithmCreateFunc {
 public:
  explicit CapsuleBoxCreateFunc(bool boxFirst) { m_swapped = boxFirst; }
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1) override;
};

// The dispatcher keeps pointers to these: they live as long as it does.
struct CapsuleBoxDispatch {
  CapsuleBoxCreateFunc capsuleFirst{false}, boxFirst{true};
  void RegisterWith(btCollisionDispatcher& dispatcher);
};

}  // namespace lc::physics_internal
