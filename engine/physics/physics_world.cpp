#include "engine/physics/physics_world.h"

#include <cassert>

#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/world_impl.h"

namespace lc {

using physics_internal::ToBt;

PhysicsWorld* PhysicsWorld::current_ = nullptr;

PhysicsWorld::PhysicsWorld() {
  assert(!current_ && "only one PhysicsWorld may exist at a time");
  impl_ = std::make_unique<physics_internal::WorldImpl>();
  current_ = this;
  impl_->AdoptExisting();
}

PhysicsWorld::~PhysicsWorld() {
  if (World* w = World::CurrentOrNull()) w->RemoveSystem(*this);
  impl_.reset();
  current_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
  assert(current_ && "no PhysicsWorld exists: the app makes one after the World");
  return *current_;
}

PhysicsWorld* PhysicsWorld::CurrentOrNull() {
  return current_;
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->gravity = g;
  impl_->world().setGravity(ToBt(g));
  // Bodies keep the gravity they were given; those that use it get the new one.
  btCollisionObjectArray& objects = impl_->world().getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (btRigidBody* b = btRigidBody::upcast(objects[i]);
        b && !(b->getFlags() & BT_DISABLE_WORLD_GRAVITY))
      b->setGravity(ToBt(g));
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
}

int PhysicsWorld::colliderCount() const {
  return static_cast<int>(impl_->colliders().size());
}

int PhysicsWorld::bodyCount() const {
  return impl_->bodyCount();
}

void PhysicsWorld::OnInput() {
  // What the game moved last frame, for this frame's queries and steps.
  impl_->Sync();
  impl_->syncedThisFrame = true;
}

void PhysicsWorld::OnFixedStep(float dt) {
  // Later steps of the same frame see what the previous step's callbacks moved.
  if (!impl_->syncedThisFrame) impl_->Sync();
  impl_->syncedThisFrame = false;
  impl_->Step(dt);
}

void PhysicsWorld::OnBeforeUpdate() {
  if (queryPass_.clientCount() == 0) return;
  if (World* w = World::CurrentOrNull()) queryPass_.Run(w->workers());
}

void PhysicsWorld::OnComponentDestroyed(Component& component) {
  impl_->Forget(component);
}

}  // namespace lc
