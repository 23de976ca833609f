#pragma once
// The physics world's insides over Bullet. Internal to engine/physics: other layers use
// physics_world.h, physics.h and the component headers.
//
// Bullet objects, and what their user pointers point at (an Owner):
//  - a static collider (no body above it) is its own static btCollisionObject;
//  - a solid primitive collider of a body is a child shape of the body's btCompoundShape, so
//    one btRigidBody carries all of them; each child shape's user pointer is its Collider;
//  - a trigger or mesh collider of a body "follows" it: its own kinematic object, placed from
//    its transform before and after every step.
// Contacts between solid shapes come from the step's manifolds; trigger overlaps are tested
// exactly after the step, so enter and exit are seen in the step they happen.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal/allocation_hooks.h"
#include "engine/physics/internal/capsule_box_algorithm.h"
#include "engine/physics/internal/mover_grid.h"
#include "engine/physics/internal/query_index.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace lc::physics_internal {

struct Owner {
  bool isBody = false;
};

enum class Role : std::uint8_t { None, Static, Follower, BodyChild };

// What the exact ray tests need, in the collider's own frame with its scale applied.
struct Primitive {
  ColliderShape kind = ColliderShape::Box;
  Vec3 halfExtents{0};   // box
  float radius = 0;      // sphere, capsule
  float halfHeight = 0;  // capsule: half the distance between the cap centres
  int axis = 1;          // capsule
  bool operator==(const Primitive&) const = default;
};

// A shape built for other sizes of its collider (a character's crouched capsule), taken back
// when the collider returns to that size instead of building it again.
struct SpareShape {
  Primitive primitive;
  std::unique_ptr<btCollisionShape> shape;
};

struct MeshData {
  std::vector<btScalar> vertices;  // x, y, z per vertex, scale applied
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderState : Owner {
  Collider* collider = nullptr;
  Role role = Role::None;
  Rigidbody* body = nullptr;  // Follower, BodyChild
  std::unique_ptr<btCollisionShape> shape;
  std::vector<SpareShape> spares;  // at most kMaxSpareShapes, oldest first
  std::unique_ptr<MeshData> mesh;
  std::unique_ptr<btCollisionObject> object;  // Static, Follower
  Primitive primitive;
  Vec3 builtScale{0};
  bool shapeStale = true;  // a shape field changed since the shape was built
  bool queued = false;     // waits in the world's rebuild list
  Mat4 placed{0};          // Static: the transform matrix the object was placed with
  btTransform local;       // BodyChild: the shape's pose in the body's object frame
  int ignoreCount = 0;     // entries of the ignore list that name this collider

  // Static: the transform's change count when `placed` was read.
  std::uint32_t placedChanges = 0;
};

struct BodyState : Owner {
  // Room for a character's colliders (its capsule, a trigger or two moving with it) when the
  // body is made, not at a pooled copy's first spawn in the middle of a match.
  BodyState() {
    children.reserve(4);
    followers.reserve(4);
  }
  Rigidbody* rigidbody = nullptr;
  bool registered = false;
  // A body with one solid collider simulates that shape itself, placed at the collider (the
  // object is `offset` away from it); with none or several it simulates a compound of them.
  // Bullet's compound pairs allocate whenever two bounds start to overlap: the one-collider
  // body, the usual character, avoids them.
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  btTransform offset = btTransform::getIdentity();  // object frame -> simulated frame
  std::vector<Collider*> children;                  // solid colliders in the compound
  std::vector<Collider*> followers;                 // triggers and meshes moving with the body
  Vec3 writtenPosition{0};  // the transform's pose when the simulation last matched it
  Quat writtenRotation{1, 0, 0, 0};
  bool hasMove = false, hasTurn = false;
  bool pendingWrite = false;  // a kinematic move reached the simulation, not yet the transform
  bool boundsStale = false;   // moved since its bounds were last worked out (see WorldImpl)
  Vec3 movePosition{0};
  Quat moveRotation{1, 0, 0, 0};
  btTransform beforeStep;
  btTransform ObjectPose() const { return body->getWorldTransform() * offset.inverse(); }
  btVector3 velocityBeforeStep{0, 0, 0};  // what contacts of the step report as the impact speed
  btVector3 spinBeforeStep{0, 0, 0};
};

struct TrackedContact {
  std::uint64_t a = 0, b = 0;  // collider serials, a < b
  bool trigger = false;
  Ref<Collider> ca, cb;
  int count = 0;
  std::array<ContactPoint, Collision::kMaxContacts> points{};  // as seen from a
  Vec3 relativeVelocity{0};                                    // a's minus b's
};

struct IgnoredPair {
  std::uint64_t a = 0, b = 0;  // a < b
  Ref<Collider> ca, cb;
};

// One exact hit of a cast, before it becomes a RaycastHit.
struct CastHit {
  float fraction = 2;
  std::uint64_t serial = 0;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
  Collider* collider = nullptr;
  int triangle = -1;
  bool Better(float f, std::uint64_t s) const {
    return f < fraction || (f == fraction && s < serial);
  }
};

// Calls fn(shape, worldPose) for each shape of an object (the children of a compound).
template <class Fn>
void ForEachShape(const btCollisionObject* o, Fn&& fn) {
  const btCollisionShape* shape = o->getCollisionShape();
  if (!shape->isCompound()) {
    fn(shape, o->getWorldTransform());
    return;
  }
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    fn(compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i));
}

struct OverlapEntry {
  Collider* collider;
  std::uint64_t serial;
  float depth;  // deepest signed distance found (negative inside)
};

class WorldImpl;

// Knows its world, so the near callback can ask it which pairs collide.
class PairDispatcher final : public btCollisionDispatcher {
 public:
  PairDispatcher(btCollisionConfiguration* config, WorldImpl& world)
      : btCollisionDispatcher(config), impl(world) {
    // The list of live contact manifolds grows a doubling at a time otherwise, mid-match.
    m_manifoldsPtr.reserve(4096);
  }
  WorldImpl& impl;
};

class WorldImpl {
 public:
  WorldImpl();
  ~WorldImpl();

  static ColliderState& StateOf(const Collider& c) { return *c.state_; }
  static BodyState& StateOf(const Rigidbody& r) { return *r.state_; }

  // ---- membership (called by the components) ----
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void QueueRebuild(Collider& c);
  // The collider became a trigger or solid. The only collider of a body switches in place (the
  // body's contact response goes off or on, its pairs forget what they remembered); any other
  // is queued for a rebuild.
  void SwitchTrigger(Collider& c);
  void AddBody(Rigidbody& r);
  void RemoveBody(Rigidbody& r);
  void ApplyBodySettings(Rigidbody& r);
  void Forget(Component& c);  // destroyed
  void AdoptExisting();       // colliders and bodies enabled before this world existed

  // ---- frame ----
  void Sync();
  void Step(float dt);
  bool syncedThisFrame = false;

  // ---- queries ----
  bool RaycastClosest(const Vec3& origin, const Vec3& direction, float maxDistance,
                      std::uint32_t mask, QueryTriggers q, RaycastHit& hit);
  int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t mask,
                 QueryTriggers q, std::vector<RaycastHit>& out);
  // The colliders touching `shape` at `pose`, deepest first, into `out` (when given, cleared
  // first); returns their count.
  int Overlap(const btConvexShape& shape, const btTransform& pose, std::uint32_t mask,
              QueryTriggers q, std::vector<Collider*>* out);
  // The same for a sphere, tested exactly against boxes, spheres and capsules.
  int OverlapSphere(const Vec3& center, float radius, std::uint32_t mask, QueryTriggers q,
                    std::vector<Collider*>* out);
  int OverlapWith(const btConvexShape& shape, const btTransform& pose, std::uint32_t mask,
                  QueryTriggers q, const btVector3* sphereCentre, float sphereRadius,
                  std::vector<Collider*>* out);
  // Brings everything the queries build lazily up to date (the colliders waiting for a rebuild,
  // the scenery's trees, the moving objects' list, bounds and grid). Until the world changes
  // again, rays and overlaps then only read it and may run on several threads at once; sweeps go
  // through Bullet's world query and stay on one thread.
  void PrepareQueries();
  // Hands the collector the broadphase proxies whose boxes its segment may pass through, static
  // ones nearest box first, skipping boxes that start beyond collector.Limit() (read as it goes).
  template <class Collector>
  void RayTraverse(Collector& collector);
  bool Sweep(const btConvexShape& shape, const btTransform& from, const Vec3& direction,
             float maxDistance, std::uint32_t mask, QueryTriggers q, RaycastHit& hit);
  void SetIgnore(Collider& a, Collider& b, bool ignore);
  bool IsIgnored(const Collider& a, const Collider& b) const;

  // ---- helpers shared by the sources of this folder ----
  static bool Accepts(const Collider& c, std::uint32_t mask, QueryTriggers q) {
    return ((mask >> (c.gameObject().layer() & 31)) & 1u) &&
           (q == QueryTriggers::Collide || !c.isTrigger());
  }
  // The collider of a shape in a contact or query: the first shape up the wrapper chain that
  // carries one (a mesh's triangle carries none; its mesh does).
  static Collider* ColliderOf(const btCollisionObjectWrapper* w);
  // The collider of an object, or of its compound child `index`.
  static Collider* ColliderOf(const btCollisionObject* o, int index);
  // The world pose of a collider's shape from its transform (its centre applied).
  static btTransform ShapePose(const Collider& c);
  // Rebuilds the shape from the fields and the transform's scale.
  static void BuildShape(Collider& c);
  // Builds now the shape the collider would have as `p`, so that changing to it later builds
  // nothing; a shape kept this way is the one used when the collider takes that size.
  static void KeepSpareShape(Collider& c, const Primitive& p);
  static constexpr std::size_t kMaxSpareShapes = 3;
  static Vec3 CenterOf(const Collider& c);

  btDiscreteDynamicsWorld& world() { return *world_; }
  const std::vector<ColliderState*>& colliders() const { return colliders_; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  Vec3 gravity;

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
  bool TriggerPairWanted(const btCollisionObject* a, const btCollisionObject* b) const;
  bool ObjectsIgnored(const btCollisionObject* a, const btCollisionObject* b) const;
  static int LayerOf(const btCollisionObject* o);
  static Rigidbody* BodyOf(const btCollisionObject* o);
  static bool IsTriggerObject(const btCollisionObject* o);

  void Attach(Collider& c);
  void Detach(Collider& c);
  // Reads only, when nothing waits (as after PrepareQueries).
  void FlushRebuilds();
  Rigidbody* FindBody(const Collider& c) const;
  void UpdateMass(BodyState& s);
  void RebuildBodyShape(BodyState& s);
  // A new shape or pose for the only collider of a body, set on the body where it stands in the
  // world; false when the change needs the collider detached and attached again.
  bool ReshapeInPlace(Collider& c);
  // The body's pairs drop their algorithms and contact points: its shape or response changed.
  void ForgetPairs(BodyState& b);
  // A body whose only collider is a trigger: the body's own object reports overlaps.
  static bool BodyIsTrigger(const BodyState& b) {
    return b.children.size() == 1 && b.children.front()->isTrigger();
  }
  // A trigger body passes through what it meets; any other pushes.
  static void ApplyTriggerResponse(BodyState& b);
  void AddBodyToWorld(BodyState& s);
  // The component's settings (kinematic, mass, drag, gravity, frozen axes) on the Bullet body.
  void ApplyToBody(BodyState& s);
  void PlaceFollower(ColliderState& s);
  // The bounds the queries read of a body or follower where it stands now. Its place in the
  // broadphase's tree waits for the step, which re-bounds every awake object (these never
  // sleep) before it looks for pairs: doing it here as well would do the tree's work twice for
  // every moved body.
  void RefreshBounds(btCollisionObject& o) const;
  // A body moved by Sync gets its bounds from the step when one comes before any query, as it
  // usually does: the queries bring the bounds of those still waiting up to date first (when
  // boundsStale_ says some are).
  void RefreshStaleBounds();
  bool boundsStale_ = false;
  void SyncBody(BodyState& s);
  void WriteBack(BodyState& s);
  void GatherContacts();
  void TestTriggerPair(btBroadphasePair& pair);
  void AddContact(const btPersistentManifold& m, bool trigger);
  void DispatchEvents();
  void Deliver(const TrackedContact& t, bool enter);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  CapsuleBoxDispatch capsuleBox_;
  std::unique_ptr<PairDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<ColliderState*> colliders_;
  std::vector<BodyState*> bodies_;
  std::vector<Collider*> rebuilds_;
  std::vector<IgnoredPair> ignored_;  // sorted by (a, b)
  std::vector<TrackedContact> contacts_, nextContacts_;
  std::vector<TrackedContact> sortedContacts_;  // nextContacts_ in key order, one per key
  std::vector<std::uint32_t> contactOrder_;
  struct Event {
    bool enter;
    TrackedContact contact;
  };
  std::vector<Event> events_;
  std::vector<Collider*> reattach_;
  btManifoldArray manifolds_;
  // Held by an overlap that goes through Bullet's collision algorithms (capsules, meshes).
  std::mutex dispatcherLock_;
  QueryIndex queryIndex_;  // the static colliders, for the queries
  // The body objects in the broadphase, as the queries walk them; the statics are in the index.
  template <class Fn>
  void ForEachMovingObject(Fn&& fn) const;
  // The same objects in one list, so a query culls them in one tight loop; made again after
  // any object joins or leaves the world. Also brings the bounds of moved bodies up to date.
  std::vector<const btCollisionObject*> movers_;
  bool moversChanged_ = true;
  void RefreshMovers();
  // The same objects by where they stand, for the queries once there are enough of them that
  // the list is the slower way (the answers are the same either way). Kept up to date by every
  // change of a mover's broadphase box: Bullet's (the broadphase tells, see MoverBoundsChanged)
  // and RefreshBounds.
  static constexpr std::size_t kMoverGridMinimum = 48;
  mutable MoverGrid moverGrid_;
  bool UseMoverGrid() const { return movers_.size() >= kMoverGridMinimum; }

 public:
  // A broadphase box changed: a mover's is filed again.
  void MoverBoundsChanged(const btBroadphaseProxy& proxy) const;

 private:
  static constexpr int kTreeRebuildDelay = 3;  // steps
  int treeRebuildIn_ = 0;
};

}  // namespace lc::physics_internal
