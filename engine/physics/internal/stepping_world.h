#pragma once
// Bullet's dynamics world, less the step's work that none of this engine's objects needs.
// Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

namespace lc::physics_internal {

class SteppingWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Re-bounds the awake objects in the broadphase, as Bullet's own does, without walking the
  // static scenery (asleep, most of the world) to find them.
  void updateAabbs() override;

  // The box the step gives an object in the broadphase: the contact threshold around its shape
  // and, for a moving body, around where it is predicted to be as well.
  static void StepBounds(const btCollisionObject& o, bool continuous, btVector3& min,
                         btVector3& max);

  void addCollisionObject(btCollisionObject* o, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 protected:
  // Bullet predicts every body's next pose to see which ones move fast enough for swept
  // contacts; a body asks for those with a motion threshold, and none of ours sets one.
  void createPredictiveContacts(btScalar timeStep) override;

 private:
  void Bound(btCollisionObject& o);
  // The objects awake when the world last changed, in the world's order (the order new pairs
  // are found in, and so the order of contacts for the solver).
  btAlignedObjectArray<btCollisionObject*> awake_;
  bool awakeStale_ = true;
};

}  // namespace lc::physics_internal
