// Membership of colliders and bodies, syncing transforms into the simulation and the step.
#include "engine/physics/internal/world_impl.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/world.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/stepping_world.h"

namespace lc::physics_internal {

namespace {

// Friction and bounce of every new contact point from the two colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const Collider* a = WorldImpl::ColliderOf(w0);
  const Collider* b = WorldImpl::ColliderOf(w1);
  if (!a || !b) return false;
  const PhysicMaterial& ma = a->material();
  const PhysicMaterial& mb = b->material();
  cp.m_combinedFriction = CombineMaterialValue(ma.dynamicFriction, ma.frictionCombine,
                                               mb.dynamicFriction, mb.frictionCombine);
  cp.m_combinedRestitution =
      CombineMaterialValue(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
  return true;
}

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kAll = btBroadphaseProxy::AllFilter;

btVector3 AxisFactors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                      RigidbodyConstraints z) {
  return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}

// Bullet's damping is the share of speed lost per second.
float Damping(float perSecond) {
  return 1.0f - std::exp(-perSecond);
}

// Bullet's solver grows its working arrays to the most bodies and contacts one step has had, a
// doubling at a time, and each doubling is a heap allocation in the middle of a match (a body
// more on the floor than ever before). Room for a crowded match up front.
class ReservedSolver final : public btSequentialImpulseConstraintSolver {
 public:
  ReservedSolver() {
    constexpr int kBodies = 512, kContacts = 2048;
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
    m_tmpSolverNonContactConstraintPool.reserve(kBodies);
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderFrictionConstraintPool.reserve(2 * kContacts);
    m_orderNonContactConstraintPool.reserve(kBodies);
    m_tmpConstraintSizesPool.reserve(kBodies);
    // Indexed by a kinematic body's place in the world's list of objects, where Bullet is built
    // for threads.
    m_kinematicBodyUniqueIdToSolverBodyTable.reserve(2048);
  }
};

// The broadphase's pair cache doubles its arrays and hash table whenever more pairs overlap than
// ever before. Adding and removing a few thousand stand-in pairs before the first real object
// leaves it that big, without any pair remaining.
void WarmPairCache(btOverlappingPairCache& cache, btDispatcher* dispatcher) {
  constexpr int kProxies = 96;  // 4,560 pairs
  std::array<btBroadphaseProxy, kProxies> proxies{};
  for (int i = 0; i < kProxies; ++i) {
    proxies[i].m_uniqueId = i + 1;
    proxies[i].m_collisionFilterGroup = -1;
    proxies[i].m_collisionFilterMask = -1;
  }
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < kProxies; ++i)
      for (int j = i + 1; j < kProxies; ++j) {
        if (pass == 0)
          cache.addOverlappingPair(&proxies[i], &proxies[j]);
        else
          cache.removeOverlappingPair(&proxies[i], &proxies[j], dispatcher);
      }
}

// The island builder keeps a private list of the manifolds it hands the solver, grown a doubling
// at a time when more contacts are live at once than ever before. Letting it see a crowd of
// stand-in manifolds between two stand-in objects, before the first real object, leaves the
// list that big; the manifolds go back to the dispatcher's pool at once.
void WarmIslandBuilder(btSimulationIslandManager& islands, btCollisionDispatcher& dispatcher,
                       btCollisionWorld& world) {
  constexpr int kManifolds = 2048;
  btSphereShape shape(0.5f);
  btCollisionObject still, moving;
  still.setCollisionShape(&shape);
  moving.setCollisionShape(&shape);
  moving.setCollisionFlags(0);  // not static: the pair needs a response
  std::array<btPersistentManifold*, kManifolds> made{};
  for (btPersistentManifold*& m : made) m = dispatcher.getNewManifold(&still, &moving);
  islands.getUnionFind().reset(0);  // no objects in the world: only the manifolds are walked
  islands.buildIslands(&dispatcher, &world);
  for (btPersistentManifold* m : made) dispatcher.releaseManifold(m);
}

// The island manager also gathers each island's bodies in a private list before handing them to
// the solver, grown a doubling at a time when more bodies touch at once than ever before (a crowd
// closing in on the player). One island of stand-in bodies, as many as the solver has room for,
// leaves the list that big; they are in the world's list of objects only while it is built.
void WarmIslandBodies(btSimulationIslandManager& islands, btCollisionDispatcher& dispatcher,
                      btCollisionWorld& world) {
  constexpr int kBodies = 512;
  struct Nothing final : btSimulationIslandManager::IslandCallback {
    void processIsland(btCollisionObject**, int, btPersistentManifold**, int, int) override {}
  } nothing;
  const auto standIns = std::make_unique<btCollisionObject[]>(kBodies);
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < kBodies; ++i) {
    standIns[i].setCollisionFlags(0);  // dynamic: static ones are no island's members
    objects.push_back(&standIns[i]);
  }
  islands.updateActivationState(&world, &dispatcher);
  for (int i = 1; i < kBodies; ++i) islands.getUnionFind().unite(0, i);
  islands.storeIslandActivationState(&world);
  islands.buildAndProcessIslands(&dispatcher, &world, &nothing);
  objects.resize(0);
}

// Bullet's broadphase, telling the world of every box it is given, so the grid of the moving
// objects follows the step's re-bounding and every single re-bound.
class NotifyingBroadphase final : public btDbvtBroadphase {
 public:
  explicit NotifyingBroadphase(const WorldImpl& world) : world_(world) {}
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override {
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    world_.MoverBoundsChanged(*proxy);
  }

 private:
  const WorldImpl& world_;
};

}  // namespace

WorldImpl::WorldImpl() {
  InstallAllocationHooks();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<PairDispatcher>(config_.get(), *this);
  dispatcher_->setNearCallback(&WorldImpl::NearCallback);
  capsuleBox_.RegisterWith(*dispatcher_);
  broadphase_ = std::make_unique<NotifyingBroadphase>(*this);
  WarmPairCache(*broadphase_->getOverlappingPairCache(), dispatcher_.get());
  solver_ = std::make_unique<ReservedSolver>();
  world_ = std::make_unique<SteppingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get());
  // Each island is solved on its own. Islands share no moving body, so that is what solving
  // them in batches gives, and an island stops iterating as soon as its own impulses stop
  // changing instead of when every island's have. Batches also gather their islands in lists
  // private to Bullet's world that grow when more bodies touch at once than ever before.
  world_->getSolverInfo().m_minimumSolverBatchSize = 1;
  WarmIslandBuilder(*world_->getSimulationIslandManager(), *dispatcher_, *world_);
  WarmIslandBodies(*world_->getSimulationIslandManager(), *dispatcher_, *world_);
  // The island finder's array likewise: sized once for that many objects, kept when smaller.
  world_->getSimulationIslandManager()->getUnionFind().reset(2048);
  // Static objects are placed explicitly when they move; refreshing all of them every step
  // would cost as much as a handful of ray casts.
  world_->setForceUpdateAllAabbs(false);
  gravity = Vec3(0, -9.81f, 0);
  world_->setGravity(ToBt(gravity));
  // Bullet's one hook for contact materials; it belongs to the one physics world.
  gContactAddedCallback = &CombineMaterials;
  // Lists the step fills grow, a heap allocation mid-match, when they meet a bigger crowd than
  // ever before: room for one as big as the solver's (512 bodies, 2048 contacts).
  colliders_.reserve(1024);
  bodies_.reserve(512);
  movers_.reserve(512);
  rebuilds_.reserve(64);
  contacts_.reserve(1024);
  nextContacts_.reserve(1024);
  sortedContacts_.reserve(1024);
  contactOrder_.reserve(1024);
  events_.reserve(2048);  // a crowd of 200 and its bodies raise a few hundred in one step
  reattach_.reserve(16);
}

WorldImpl::~WorldImpl() {
  // Components leave the simulation; their shapes stay with them.
  for (BodyState* b : bodies_) {
    b->rigidbody->velocity_ = ToVec3(b->body->getLinearVelocity());
    b->registered = false;
  }
  for (ColliderState* s : colliders_) Detach(*s->collider);
  for (BodyState* b : bodies_)
    if (b->body->getBroadphaseHandle()) world_->removeRigidBody(b->body.get());
  for (Collider* c : rebuilds_) StateOf(*c).queued = false;
  gContactAddedCallback = nullptr;
}

// ---------------------------------------------------------------- membership

void WorldImpl::AdoptExisting() {
  World* w = World::CurrentOrNull();
  if (!w) return;
  std::vector<Rigidbody*> bodies;
  w->FindObjectsOfType(bodies);
  for (Rigidbody* r : bodies)
    if (r->isActiveAndEnabled()) AddBody(*r);
  std::vector<Collider*> colliders;
  w->FindObjectsOfType(colliders);
  for (Collider* c : colliders)
    if (c->isActiveAndEnabled()) AddCollider(*c);
}

void WorldImpl::AddCollider(Collider& c) {
  ColliderState& s = StateOf(c);
  if (s.role != Role::None) return;
  colliders_.push_back(&s);
  Attach(c);
}

void WorldImpl::RemoveCollider(Collider& c) {
  ColliderState& s = StateOf(c);
  if (s.role == Role::None) return;
  Detach(c);
  std::erase(colliders_, &s);
  if (s.queued) {
    std::erase(rebuilds_, &c);
    s.queued = false;
  }
}

void WorldImpl::QueueRebuild(Collider& c) {
  ColliderState& s = StateOf(c);
  if (s.queued || s.role == Role::None) return;
  s.queued = true;
  rebuilds_.push_back(&c);
}

void WorldImpl::FlushRebuilds() {
  if (rebuilds_.empty()) return;
  for (std::size_t i = 0; i < rebuilds_.size(); ++i) {
    Collider& c = *rebuilds_[i];
    StateOf(c).queued = false;
    if (ReshapeInPlace(c)) continue;
    Detach(c);
    Attach(c);
  }
  rebuilds_.clear();
}

void WorldImpl::SwitchTrigger(Collider& c) {
  ColliderState& s = StateOf(c);
  if (s.role == Role::None) return;  // attached as what it is then
  if (s.role != Role::BodyChild || StateOf(*s.body).children.size() != 1) {
    QueueRebuild(c);
    return;
  }
  BodyState& b = StateOf(*s.body);
  ApplyTriggerResponse(b);
  ForgetPairs(b);
  UpdateMass(b);  // a trigger weighs nothing
}

bool WorldImpl::ReshapeInPlace(Collider& c) {
  ColliderState& s = StateOf(c);
  if (s.role != Role::BodyChild || c.shape() == ColliderShape::Mesh) return false;
  BodyState& b = StateOf(*s.body);
  if (b.children.size() != 1) return false;
  // As Attach and RebuildBodyShape place it: the body's object stays where the simulation has
  // it, the shape takes its new pose relative to it.
  const btTransform objectPose = b.ObjectPose();
  const Transform& bodyTransform = s.body->transform();
  BuildShape(c);
  s.local = ToBt(bodyTransform.position(), bodyTransform.rotation()).inverse() * ShapePose(c);
  b.offset = s.local;
  b.body->setCollisionShape(s.shape.get());
  const btTransform pose = objectPose * b.offset;
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  ForgetPairs(b);
  UpdateMass(b);
  b.boundsStale = true;
  boundsStale_ = true;
  return true;
}

void WorldImpl::ApplyTriggerResponse(BodyState& b) {
  const int response = btCollisionObject::CF_NO_CONTACT_RESPONSE;
  const int flags = b.body->getCollisionFlags();
  b.body->setCollisionFlags(BodyIsTrigger(b) ? flags | response : flags & ~response);
}

void WorldImpl::ForgetPairs(BodyState& b) {
  if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
}

Rigidbody* WorldImpl::FindBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>(); r && StateOf(*r).registered)
      return r;
  return nullptr;
}

void WorldImpl::Attach(Collider& c) {
  ColliderState& s = StateOf(c);
  if (s.shapeStale || !s.shape || c.transform().lossyScale() != s.builtScale) BuildShape(c);
  Rigidbody* rb = FindBody(c);
  const bool trigger = c.isTrigger();
  const bool mesh = c.shape() == ColliderShape::Mesh;
  if (rb && !trigger && !mesh) {
    BodyState& b = StateOf(*rb);
    // A trigger that is its body's only collider makes the whole body a trigger: it becomes a
    // follower of the body now that the body has a solid collider.
    Collider* onlyTrigger = BodyIsTrigger(b) ? b.children.front() : nullptr;
    if (onlyTrigger) Detach(*onlyTrigger);
    const btTransform objectPose = ToBt(rb->transform().position(), rb->transform().rotation());
    s.local = objectPose.inverse() * ShapePose(c);
    b.children.push_back(&c);
    s.role = Role::BodyChild;
    s.body = rb;
    RebuildBodyShape(b);
    if (onlyTrigger) Attach(*onlyTrigger);
    return;
  }
  if (rb && mesh && !trigger && !rb->isKinematic())
    log::Warn(
        "MeshCollider on {} moves with a non-kinematic Rigidbody: it pushes but is not pushed",
        c.gameObject().Path());
  // Kept between enables: a pooled object coming back reuses it.
  if (!s.object) s.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.object;
  o.setCollisionShape(s.shape.get());
  o.setUserPointer(static_cast<Owner*>(&s));
  o.setWorldTransform(ShapePose(c));
  int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                      : btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  int group = 0, mask = 0;
  if (rb) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o.forceActivationState(DISABLE_DEACTIVATION);
    group = kKinematicGroup;
    mask = kAll;
    s.role = Role::Follower;
    s.body = rb;
    StateOf(*rb).followers.push_back(&c);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    // Asleep: the step then neither refreshes its bounds nor tests it against other statics.
    o.forceActivationState(ISLAND_SLEEPING);
    group = kStaticGroup;
    mask = kAll ^ kStaticGroup;
    s.role = Role::Static;
    s.placed = c.transform().localToWorldMatrix();
    s.placedChanges = c.transform().changeCount();
    if (treeRebuildIn_ == 0) treeRebuildIn_ = kTreeRebuildDelay;
    queryIndex_.StaticsChanged();
  }
  o.setCollisionFlags(flags);
  world_->addCollisionObject(&o, group, mask);
  moversChanged_ = true;
}

void WorldImpl::Detach(Collider& c) {
  ColliderState& s = StateOf(c);
  moversChanged_ = true;
  switch (s.role) {
    case Role::None:
      return;
    case Role::Static:
    case Role::Follower:
      world_->removeCollisionObject(s.object.get());
      if (s.role == Role::Static) queryIndex_.StaticsChanged();
      if (s.role == Role::Follower) std::erase(StateOf(*s.body).followers, &c);
      break;
    case Role::BodyChild: {
      BodyState& b = StateOf(*s.body);
      std::erase(b.children, &c);
      s.role = Role::None;
      RebuildBodyShape(b);
      break;
    }
  }
  s.role = Role::None;
  s.body = nullptr;
}

void WorldImpl::AddBody(Rigidbody& r) {
  BodyState& b = StateOf(r);
  if (b.registered) return;
  if (!b.body) {  // kept between enables, like a collider's object
    b.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(static_cast<Owner*>(&b));
  }
  const Transform& t = r.transform();
  b.writtenPosition = t.position();
  b.writtenRotation = t.rotation();
  b.offset.setIdentity();
  b.body->setCollisionShape(b.compound.get());
  const btTransform pose = ToBt(b.writtenPosition, b.writtenRotation);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.hasMove = b.hasTurn = b.pendingWrite = false;
  b.registered = true;
  bodies_.push_back(&b);
  AddBodyToWorld(b);
  if (!r.isKinematic()) {
    b.body->setLinearVelocity(ToBt(r.velocity_));
    b.body->setAngularVelocity(ToBt(r.angularVelocity_));
  }
  // Colliders at or below it now move with it.
  reattach_.clear();
  r.gameObject().GetComponentsInChildren(reattach_);
  for (std::size_t i = 0; i < reattach_.size(); ++i) {
    Collider& c = *reattach_[i];
    if (StateOf(c).role == Role::None) continue;
    Detach(c);
    Attach(c);
  }
  reattach_.clear();
}

void WorldImpl::RemoveBody(Rigidbody& r) {
  BodyState& b = StateOf(r);
  if (!b.registered) return;
  r.velocity_ = ToVec3(b.body->getLinearVelocity());
  r.angularVelocity_ = ToVec3(b.body->getAngularVelocity());
  b.registered = false;
  // Its colliders become static or join a body above. Those whose object is being switched off
  // with it (a pooled enemy going back) leave now: made static for a moment, they would cost a
  // rebuild of the broadphase trees.
  reattach_.clear();
  reattach_.insert(reattach_.end(), b.children.begin(), b.children.end());
  reattach_.insert(reattach_.end(), b.followers.begin(), b.followers.end());
  std::erase_if(reattach_, [this](Collider* c) {
    if (c->gameObject().activeInHierarchy()) return false;
    RemoveCollider(*c);
    return true;
  });
  for (Collider* c : reattach_) Detach(*c);
  if (b.body->getBroadphaseHandle()) world_->removeRigidBody(b.body.get());
  std::erase(bodies_, &b);
  moversChanged_ = true;
  for (Collider* c : reattach_) Attach(*c);
  reattach_.clear();
}

void WorldImpl::ApplyBodySettings(Rigidbody& r) {
  BodyState& b = StateOf(r);
  if (!b.registered) return;
  // Mass, drag, gravity and frozen axes are the body's own: only a body turning kinematic or
  // dynamic changes its group in the broadphase, and so leaves the world and joins it again.
  const btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
  const int group = r.isKinematic() ? kKinematicGroup : kDynamicGroup;
  if (proxy && proxy->m_collisionFilterGroup == group) {
    ApplyToBody(b);
    return;
  }
  world_->removeRigidBody(b.body.get());
  AddBodyToWorld(b);
}

void WorldImpl::UpdateMass(BodyState& b) {
  const Rigidbody& r = *b.rigidbody;
  const btScalar mass = r.isKinematic() ? 0.0f : r.mass();
  btVector3 inertia(0, 0, 0);
  if (mass > 0 && !b.children.empty() && !BodyIsTrigger(b))
    b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
  b.body->setMassProps(mass, inertia);
  // A kinematic body has no mass but is not static scenery.
  if (r.isKinematic())
    b.body->setCollisionFlags(b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  b.body->updateInertiaTensor();
  const RigidbodyConstraints c = r.constraints();
  b.body->setLinearFactor(AxisFactors(c, RigidbodyConstraints::FreezePositionX,
                                      RigidbodyConstraints::FreezePositionY,
                                      RigidbodyConstraints::FreezePositionZ));
  b.body->setAngularFactor(AxisFactors(c, RigidbodyConstraints::FreezeRotationX,
                                       RigidbodyConstraints::FreezeRotationY,
                                       RigidbodyConstraints::FreezeRotationZ));
  // The factors only scale what pushes the body from now on: the speed it already has along a
  // newly frozen axis would still be read back and still count in its contacts.
  b.body->setLinearVelocity(b.body->getLinearVelocity() * b.body->getLinearFactor());
  b.body->setAngularVelocity(b.body->getAngularVelocity() * b.body->getAngularFactor());
  b.body->setDamping(Damping(r.drag()), Damping(r.angularDrag()));
}

void WorldImpl::RebuildBodyShape(BodyState& b) {
  // A new shape needs new pair algorithms: the body leaves the world and joins it again.
  if (b.body->getBroadphaseHandle()) world_->removeRigidBody(b.body.get());
  moversChanged_ = true;
  const btTransform objectPose = b.ObjectPose();
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(0);
  if (b.children.size() == 1) {
    const ColliderState& only = StateOf(*b.children.front());
    b.offset = only.local;
    b.body->setCollisionShape(only.shape.get());
  } else {
    b.offset.setIdentity();
    for (Collider* c : b.children)
      b.compound->addChildShape(StateOf(*c).local, StateOf(*c).shape.get());
    b.body->setCollisionShape(b.compound.get());
  }
  const btTransform pose = objectPose * b.offset;
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  ApplyTriggerResponse(b);
  if (b.registered) AddBodyToWorld(b);
}

void WorldImpl::AddBodyToWorld(BodyState& b) {
  const Rigidbody& r = *b.rigidbody;
  ApplyToBody(b);
  world_->addRigidBody(b.body.get(), r.isKinematic() ? kKinematicGroup : kDynamicGroup, kAll);
  moversChanged_ = true;
  // The world sets its own gravity on a body it takes.
  b.body->setGravity(r.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
}

void WorldImpl::ApplyToBody(BodyState& b) {
  const Rigidbody& r = *b.rigidbody;
  int flags = b.body->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (r.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  UpdateMass(b);
  // Bodies never sleep: a sleeping body would not notice the scenery under it go away.
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.body->setFlags(r.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
  b.body->setGravity(r.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
  if (r.isKinematic()) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void WorldImpl::Forget(Component& c) {
  if (auto* collider = dynamic_cast<Collider*>(&c)) {
    RemoveCollider(*collider);
    const std::uint64_t serial = collider->serial();
    std::erase_if(ignored_, [&](const IgnoredPair& p) {
      if (p.a != serial && p.b != serial) return false;
      Collider* other = (p.a == serial ? p.cb : p.ca).Get();
      if (other) --StateOf(*other).ignoreCount;
      return true;
    });
    StateOf(*collider).ignoreCount = 0;
  } else if (auto* body = dynamic_cast<Rigidbody*>(&c)) {
    RemoveBody(*body);
  }
}

// ---------------------------------------------------------------- filters

int WorldImpl::LayerOf(const btCollisionObject* o) {
  const auto* owner = static_cast<const Owner*>(o->getUserPointer());
  if (owner->isBody) return static_cast<const BodyState*>(owner)->rigidbody->gameObject().layer();
  return static_cast<const ColliderState*>(owner)->collider->gameObject().layer();
}

Rigidbody* WorldImpl::BodyOf(const btCollisionObject* o) {
  const auto* owner = static_cast<const Owner*>(o->getUserPointer());
  if (owner->isBody) return static_cast<const BodyState*>(owner)->rigidbody;
  return static_cast<const ColliderState*>(owner)->body;
}

bool WorldImpl::IsTriggerObject(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

bool WorldImpl::ObjectsIgnored(const btCollisionObject* o0, const btCollisionObject* o1) const {
  if (ignored_.empty()) return false;
  auto forEach = [](const btCollisionObject* o, auto&& fn) {
    const auto* owner = static_cast<const Owner*>(o->getUserPointer());
    if (owner->isBody) {
      for (const Collider* c : static_cast<const BodyState*>(owner)->children)
        if (fn(*c)) return true;
      return false;
    }
    return fn(*static_cast<const ColliderState*>(owner)->collider);
  };
  return forEach(o0, [&](const Collider& x) {
    if (StateOf(x).ignoreCount == 0) return false;
    return forEach(
        o1, [&](const Collider& y) { return StateOf(y).ignoreCount != 0 && IsIgnored(x, y); });
  });
}

bool WorldImpl::ShouldCollide(const btCollisionObject* o0, const btCollisionObject* o1) const {
  if (IsTriggerObject(o0) || IsTriggerObject(o1)) return false;  // tested after the step
  Rigidbody* b0 = BodyOf(o0);
  Rigidbody* b1 = BodyOf(o1);
  if (b0 && b0 == b1) return false;
  const auto dynamic = [](const btCollisionObject* o, Rigidbody* b) {
    return b && static_cast<const Owner*>(o->getUserPointer())->isBody && !b->isKinematic();
  };
  if (!dynamic(o0, b0) && !dynamic(o1, b1)) return false;
  if (!ProjectSettings::Current().LayersCollide(LayerOf(o0), LayerOf(o1))) return false;
  return !ObjectsIgnored(o0, o1);
}

bool WorldImpl::TriggerPairWanted(const btCollisionObject* o0, const btCollisionObject* o1) const {
  if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) return false;
  Rigidbody* b0 = BodyOf(o0);
  Rigidbody* b1 = BodyOf(o1);
  if (!b0 && !b1) return false;  // two pieces of scenery never report
  if (b0 == b1) return false;    // a body's own parts
  if (!ProjectSettings::Current().LayersCollide(LayerOf(o0), LayerOf(o1))) return false;
  return !ObjectsIgnored(o0, o1);
}

void WorldImpl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
  const auto& impl = static_cast<PairDispatcher&>(dispatcher).impl;
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Trigger pairs are tested after the step, with the algorithm the pair keeps.
  if (IsTriggerObject(o0) || IsTriggerObject(o1)) return;
  if (!impl.ShouldCollide(o0, o1)) {
    // Drop what the pair remembered, so a pair that stops colliding leaves no stale contact.
    if (pair.m_algorithm) {
      pair.m_algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void WorldImpl::SetIgnore(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  Collider* lo = a.serial() < b.serial() ? &a : &b;
  Collider* hi = lo == &a ? &b : &a;
  const auto key = [](const IgnoredPair& p) { return std::pair(p.a, p.b); };
  auto it =
      std::lower_bound(ignored_.begin(), ignored_.end(), std::pair(lo->serial(), hi->serial()),
                       [&](const IgnoredPair& p, const auto& k) { return key(p) < k; });
  const bool present = it != ignored_.end() && it->a == lo->serial() && it->b == hi->serial();
  if (ignore == present) return;
  if (ignore) {
    ignored_.insert(it,
                    IgnoredPair{lo->serial(), hi->serial(), Ref<Collider>(lo), Ref<Collider>(hi)});
    ++StateOf(a).ignoreCount;
    ++StateOf(b).ignoreCount;
  } else {
    ignored_.erase(it);
    --StateOf(a).ignoreCount;
    --StateOf(b).ignoreCount;
  }
}

bool WorldImpl::IsIgnored(const Collider& a, const Collider& b) const {
  const std::pair<std::uint64_t, std::uint64_t> key(std::min(a.serial(), b.serial()),
                                                    std::max(a.serial(), b.serial()));
  auto it =
      std::lower_bound(ignored_.begin(), ignored_.end(), key,
                       [](const IgnoredPair& p, const auto& k) { return std::pair(p.a, p.b) < k; });
  return it != ignored_.end() && it->a == key.first && it->b == key.second;
}

// ---------------------------------------------------------------- sync and step

void WorldImpl::RefreshBounds(btCollisionObject& o) const {
  // As the step computes them.
  btVector3 min, max;
  SteppingWorld::StepBounds(o, world_->getDispatchInfo().m_useContinuous, min, max);
  btBroadphaseProxy& proxy = *o.getBroadphaseHandle();
  proxy.m_aabbMin = min;
  proxy.m_aabbMax = max;
  MoverBoundsChanged(proxy);
}

void WorldImpl::MoverBoundsChanged(const btBroadphaseProxy& proxy) const {
  // The list is made again (and every mover filed) before the next query after it changed.
  if (moversChanged_ || !UseMoverGrid()) return;
  const auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
  const int slot = o ? o->getUserIndex3() : -1;
  // The index is the object's place in the list when it was made; an object that left since
  // keeps a stale one.
  if (slot < 0 || static_cast<std::size_t>(slot) >= movers_.size() ||
      movers_[static_cast<std::size_t>(slot)] != o)
    return;
  moverGrid_.Place(slot, proxy.m_aabbMin, proxy.m_aabbMax);
}

void WorldImpl::PlaceFollower(ColliderState& s) {
  Collider& c = *s.collider;
  if (c.transform().lossyScale() != s.builtScale) {
    Detach(c);
    Attach(c);
    return;
  }
  s.object->setWorldTransform(ShapePose(c));
  RefreshBounds(*s.object);
}

void WorldImpl::SyncBody(BodyState& b) {
  Rigidbody& r = *b.rigidbody;
  const Transform& t = r.transform();
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  const bool moved = p != b.writtenPosition || q != b.writtenRotation;
  const bool scripted = b.hasMove || b.hasTurn;
  if (!moved && !scripted) return;
  const btTransform target =
      ToBt(b.hasMove ? b.movePosition : p, b.hasTurn ? b.moveRotation : q) * b.offset;
  b.body->setWorldTransform(target);
  // A kinematic body's step velocity comes from where it was; a teleport has none.
  if (!(r.isKinematic() && scripted)) b.body->setInterpolationWorldTransform(target);
  b.hasMove = b.hasTurn = false;
  if (scripted && r.isKinematic()) {
    b.pendingWrite = true;  // the transform follows after the step
  } else {
    b.writtenPosition = p;
    b.writtenRotation = q;
    b.pendingWrite = false;
  }
  b.boundsStale = true;
  boundsStale_ = true;
}

void WorldImpl::RefreshStaleBounds() {
  boundsStale_ = false;
  for (BodyState* b : bodies_)
    if (b->boundsStale) {
      b->boundsStale = false;
      if (b->body->getBroadphaseHandle()) RefreshBounds(*b->body);
    }
}

void WorldImpl::Sync() {
  FlushRebuilds();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    ColliderState& s = *colliders_[i];
    if (s.role == Role::Follower) {
      PlaceFollower(s);
      continue;
    }
    if (s.role != Role::Static) continue;
    // Most of the level never moves: a count compare instead of a matrix per collider.
    const Transform& t = s.collider->transform();
    if (t.changeCount() == s.placedChanges) continue;
    s.placedChanges = t.changeCount();
    const Mat4 m = t.localToWorldMatrix();
    if (m == s.placed) continue;
    s.placed = m;
    if (s.collider->transform().lossyScale() != s.builtScale) {
      Detach(*s.collider);
      Attach(*s.collider);
    } else {
      s.object->setWorldTransform(ShapePose(*s.collider));
      world_->updateSingleAabb(s.object.get());
      queryIndex_.StaticMoved();
    }
  }
  for (BodyState* b : bodies_) SyncBody(*b);
}

void WorldImpl::WriteBack(BodyState& b) {
  Rigidbody& r = *b.rigidbody;
  btTransform w = b.body->getWorldTransform();
  if (r.isKinematic()) {
    if (!b.pendingWrite) return;
    b.pendingWrite = false;
  } else {
    if (w == b.beforeStep) return;
    const RigidbodyConstraints c = r.constraints();
    bool held = false;
    const RigidbodyConstraints axes[3] = {RigidbodyConstraints::FreezePositionX,
                                          RigidbodyConstraints::FreezePositionY,
                                          RigidbodyConstraints::FreezePositionZ};
    for (int i = 0; i < 3; ++i)
      if (HasAny(c, axes[i])) {
        w.getOrigin()[i] = b.beforeStep.getOrigin()[i];
        held = true;
      }
    if ((c & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation) {
      w.setBasis(b.beforeStep.getBasis());
      held = true;
    }
    if (held) {
      b.body->setWorldTransform(w);
      b.body->setInterpolationWorldTransform(w);
    }
  }
  const btTransform object = w * b.offset.inverse();
  Transform& t = r.transform();
  t.SetPositionAndRotation(ToVec3(object.getOrigin()), ToQuat(object.getRotation()));
  b.writtenPosition = t.position();
  b.writtenRotation = t.rotation();
}

void WorldImpl::Step(float dt) {
  FlushRebuilds();
  // The step bounds every body itself.
  boundsStale_ = false;
  for (BodyState* b : bodies_) {
    b->boundsStale = false;
    b->beforeStep = b->body->getWorldTransform();
    b->velocityBeforeStep = b->body->getLinearVelocity();
    b->spinBeforeStep = b->body->getAngularVelocity();
  }
  world_->stepSimulation(dt, 0, dt);
  // New scenery joins the broadphase one leaf at a time, which leaves a poor tree for rays.
  // A few steps later the broadphase has moved it to its fixed set: rebuild both trees then.
  if (treeRebuildIn_ > 0 && --treeRebuildIn_ == 0) broadphase_->optimize();
  for (BodyState* b : bodies_) WriteBack(*b);
  // Triggers are tested where everything stands after the step; Bullet's refresh of every awake
  // object's bounds puts the followers in the tree.
  for (ColliderState* s : colliders_)
    if (s->role == Role::Follower) PlaceFollower(*s);
  world_->updateAabbs();
  broadphase_->calculateOverlappingPairs(dispatcher_.get());
  GatherContacts();
  DispatchEvents();
}

}  // namespace lc::physics_internal
