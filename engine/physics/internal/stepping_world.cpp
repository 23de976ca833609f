#include "engine/physics/internal/stepping_world.h"

namespace lc::physics_internal {

void SteppingWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  if (awakeStale_) {
    // Static objects are put to sleep before they join, and nothing wakes one later, so the
    // awake ones change only with the world's membership.
    awakeStale_ = false;
    awake_.resize(0);
    for (int i = 0; i < m_collisionObjects.size(); ++i)
      if (m_collisionObjects[i]->isActive()) awake_.push_back(m_collisionObjects[i]);
  }
  for (int i = 0; i < awake_.size(); ++i)
    if (awake_[i]->isActive()) Bound(*awake_[i]);
}

void SteppingWorld::StepBounds(const btCollisionObject& o, bool continuous, btVector3& min,
                               btVector3& max) {
  const btCollisionShape& shape = *o.getCollisionShape();
  shape.getAabb(o.getWorldTransform(), min, max);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  min -= threshold;
  max += threshold;
  // A moving body's box reaches to where it is predicted to be; where that is where it stands
  // (right after a step, or at rest) the second box is the first.
  if (continuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
      !o.isStaticOrKinematicObject() &&
      !(o.getInterpolationWorldTransform() == o.getWorldTransform())) {
    btVector3 sweptMin, sweptMax;
    shape.getAabb(o.getInterpolationWorldTransform(), sweptMin, sweptMax);
    min.setMin(sweptMin - threshold);
    max.setMax(sweptMax + threshold);
  }
}

void SteppingWorld::Bound(btCollisionObject& o) {
  btVector3 min, max;
  StepBounds(o, getDispatchInfo().m_useContinuous, min, max);
  if (o.isStaticObject() || (max - min).length2() < btScalar(1e12)) {
    m_broadphasePairCache->setAabb(o.getBroadphaseHandle(), min, max, m_dispatcher1);
    return;
  }
  // Out of bounds (a body fallen without end): Bullet's own handling, which takes it out of the
  // simulation.
  updateSingleAabb(&o);
}

void SteppingWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  awakeStale_ = true;
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
}

void SteppingWorld::removeCollisionObject(btCollisionObject* o) {
  awakeStale_ = true;
  btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void SteppingWorld::addRigidBody(btRigidBody* body) {
  awakeStale_ = true;
  btDiscreteDynamicsWorld::addRigidBody(body);
}

void SteppingWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  awakeStale_ = true;
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void SteppingWorld::removeRigidBody(btRigidBody* body) {
  awakeStale_ = true;
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void SteppingWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  // What the base would do for bodies without a threshold: drop last step's swept contacts
  // (there are none) and predict poses it then does nothing with.
  releasePredictiveContacts();
}

}  // namespace lc::physics_internal
