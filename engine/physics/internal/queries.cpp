// Ray casts, overlaps and sweeps. Rays and overlaps take their candidates from the query index
// (the static colliders' trees, and a grid of their footprints that rays cross cell by cell) and
// from the moving objects, one by one while they are few and from their own grid (MoverGrid) in a
// crowd; the primitive shapes are then tested exactly here (faster
// and more precise than the generic convex cast), meshes by Bullet's triangle ray test.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/overlap_tests.h"
#include "engine/physics/internal/ray_tests.h"
#include "engine/physics/internal/world_impl.h"

namespace lc::physics_internal {

namespace {

std::uint64_t LayerChanges() {
  const World* w = World::CurrentOrNull();
  return w ? w->layerChanges() : 0;
}

// Longest cast: an "infinite" ray stops here, so fractions keep their precision.
constexpr float kMaxCastDistance = 1e5f;
// A vertical ray sorts the items of its grid cell on the stack; a crowded cell takes the tree.
constexpr int kMaxColumn = 32;
// How far, in cells, a ray through the grid looks beyond its own path on either side: far more
// than rounding moves a cell boundary or a point on the ray, so no cell the ray touches is
// passed over.
constexpr float kCellSlack = 1e-3f;
// Items of a tree a ray through its grid keeps its own record of (one bit each, on its stack); a
// larger tree is walked instead.
constexpr int kMaxMarchItems = 8192;

struct RayStackEntry {
  int node;  // in the query index tree being walked (an item index in a grid cell's list)
  float entry;
};

// What one query works in, kept by the thread that runs it: queries may run on several threads at
// once (after WorldImpl::PrepareQueries), so the world keeps nothing of a call. Made with room
// enough the first time a thread asks, so queries do not allocate after that.
struct QueryScratch {
  QueryScratch() {
    stack.reserve(256);
    hits.reserve(64);
    overlaps.reserve(64);
  }
  std::vector<RayStackEntry> stack;
  std::vector<CastHit> hits;
  std::vector<OverlapEntry> overlaps;
};

QueryScratch& Scratch() {
  thread_local QueryScratch scratch;
  return scratch;
}

float After(float f) {
  return std::nextafter(f, 4.0f);
}

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The filter a candidate object passes before its box or shapes are looked at: a body passes
// when one of its solid colliders would.
bool ObjectMayPass(const btCollisionObject* o, std::uint32_t mask, QueryTriggers q) {
  const auto* owner = static_cast<const Owner*>(o->getUserPointer());
  if (!owner) return false;
  if (owner->isBody) {
    for (const Collider* c : static_cast<const BodyState*>(owner)->children)
      if (WorldImpl::Accepts(*c, mask, q)) return true;
    return false;
  }
  return WorldImpl::Accepts(*static_cast<const ColliderState*>(owner)->collider, mask, q);
}

bool BoxesTouch(const btVector3& min0, const btVector3& max0, const btVector3& min1,
                const btVector3& max1) {
  return min0.x() <= max1.x() && max0.x() >= min1.x() && min0.y() <= max1.y() &&
         max0.y() >= min1.y() && min0.z() <= max1.z() && max0.z() >= min1.z();
}

bool BoxesTouch(const QueryIndex::Node& n, const btVector3& min, const btVector3& max) {
  return n.min[0] <= max.x() && n.max[0] >= min.x() && n.min[1] <= max.y() && n.max[1] >= min.y() &&
         n.min[2] <= max.z() && n.max[2] >= min.z();
}

// Calls fn(object) for each object of the tree whose box touches [min, max].
template <class Fn>
void ForEachInBox(const QueryIndex::Tree& tree, const btVector3& min, const btVector3& max,
                  Fn&& fn) {
  if (tree.empty()) return;
  int stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const QueryIndex::Node& n = tree.nodes[stack[--top]];
    if (!BoxesTouch(n, min, max)) continue;
    if (n.count > 0) {
      for (int k = 0; k < n.count; ++k) {
        const QueryIndex::Item& item = tree.items[n.first + k];
        if (BoxesTouch(item.min, item.max, min, max)) fn(item.object);
      }
    } else {
      stack[top++] = n.first + 1;
      stack[top++] = n.first;
    }
  }
}

// The slab test of boxes against one segment, its inverse direction worked out once.
struct RaySlab {
  RaySlab(const btVector3& from, const btVector3& to) {
    const btVector3 dir = to - from;
    vertical = dir.x() == 0 && dir.z() == 0;
    for (int i = 0; i < 3; ++i) {
      origin[i] = from[i];
      along[i] = dir[i];
      // Finite, so an axis the segment does not move along gives no NaN: a box is then met
      // from -huge to +huge when the segment lies inside its slab, and never outside it.
      inverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
    }
    // A millimetre wider than the segment, so it never turns away a box the slab test would
    // take by rounding.
    const btVector3 slack(1e-3f, 1e-3f, 1e-3f);
    around[0] = from;
    around[0].setMin(to);
    around[0] -= slack;
    around[1] = from;
    around[1].setMax(to);
    around[1] += slack;
  }
  // Whether the segment meets the box [lo, hi] at a fraction in [0, limit]; `entry` is where
  // it enters (negative when it starts inside). Min and max instead of branches on the
  // direction's signs: the same values either way.
  [[gnu::always_inline]] bool Enters(const float* lo, const float* hi, float limit,
                                     float& entry) const {
    float tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
      const float t1 = (lo[i] - origin[i]) * inverse[i];
      const float t2 = (hi[i] - origin[i]) * inverse[i];
      tNear = std::max(tNear, std::min(t1, t2));
      tFar = std::min(tFar, std::max(t1, t2));
    }
    entry = tNear;
    return (tNear <= tFar) & (tNear <= limit) & (tFar >= 0);
  }
  bool Enters(const btVector3& min, const btVector3& max, float limit, float& entry) const {
    const float lo[3] = {min.x(), min.y(), min.z()}, hi[3] = {max.x(), max.y(), max.z()};
    return Enters(lo, hi, limit, entry);
  }
  // Most moving objects lie off the segment's own box: a few compares turn those away.
  [[gnu::always_inline]] bool Touches(const btVector3& min, const btVector3& max) const {
    return min.x() <= around[1].x() && max.x() >= around[0].x() && min.y() <= around[1].y() &&
           max.y() >= around[0].y() && min.z() <= around[1].z() && max.z() >= around[0].z();
  }
  float origin[3];
  float along[3];  // to - from
  float inverse[3];
  btVector3 around[2];    // the segment's box, a little wider
  bool vertical = false;  // along the Y axis alone: ground probes
};

class RayCollector {
 public:
  RayCollector(const btVector3& from, const btVector3& to, std::uint32_t mask, QueryTriggers q,
               std::vector<CastHit>* all)
      : from_(from), to_(to), dir_(to - from), slab_(from, to), mask_(mask), q_(q), all_(all) {}

  // The fraction of the segment beyond which nothing more is wanted.
  float Limit() const { return limit_; }
  bool NearestOnly() const { return all_ == nullptr; }
  bool wantsTriggers() const { return q_ == QueryTriggers::Collide; }
  std::uint32_t mask() const { return mask_; }

  // A moving object whose box may meet the segment.
  void Object(const btCollisionObject* o) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    float entry = 0;
    if (!slab_.Enters(proxy->m_aabbMin, proxy->m_aabbMax, limit_, entry)) return;
    if (!ObjectMayPass(o, mask_, q_)) return;
    ForEachShape(o, [&](const btCollisionShape* shape, const btTransform& pose) {
      auto* c = static_cast<Collider*>(shape->getUserPointer());
      if (WorldImpl::Accepts(*c, mask_, q_) && !StartsWellInside(*c, pose))
        Test(*c, o, pose, pose.inverse());
    });
  }

  // A static item whose box the segment enters.
  void Item(const QueryIndex::Item& item) {
    if (!item.collider) {
      Object(item.object);
      return;
    }
    if (WorldImpl::Accepts(*item.collider, mask_, q_))
      Test(*item.collider, item.object, item.object->getWorldTransform(), item.toLocal);
  }

  const RaySlab& slab() const { return slab_; }
  CastHit best;

 private:
  // Most rays a character casts start inside its own capsule, which the exact test then turns
  // away. Seen from the world frame, a start that deep inside (1 % of the radius, far beyond
  // any rounding) is one the exact test calls inside too; the rest take the exact test.
  bool StartsWellInside(const Collider& c, const btTransform& pose) const {
    const Primitive& p = WorldImpl::StateOf(c).primitive;
    float halfHeight = 0;
    int axis = 0;
    if (p.kind == ColliderShape::Capsule) {
      halfHeight = p.halfHeight;
      axis = p.axis;
    } else if (p.kind != ColliderShape::Sphere) {
      return false;
    }
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 along(basis[0][axis], basis[1][axis], basis[2][axis]);
    const btVector3 v = from_ - pose.getOrigin();
    const float s = std::clamp(v.dot(along), -halfHeight, halfHeight);
    const float inner = p.radius * 0.99f;
    return (v - along * s).length2() < inner * inner;
  }

  void Test(Collider& c, const btCollisionObject* o, const btTransform& pose,
            const btTransform& toLocal) {
    const Primitive& p = WorldImpl::StateOf(c).primitive;
    if (p.kind == ColliderShape::Mesh) {
      TestMesh(c, o, pose);
      return;
    }
    const btVector3 lo = toLocal(from_);
    const btVector3 ld = toLocal.getBasis() * dir_;
    float t = 0;
    btVector3 n;
    bool hit = false;
    switch (p.kind) {
      case ColliderShape::Box:
        hit = RayBox(lo, ld, p.halfExtents, t, n);
        break;
      case ColliderShape::Sphere:
        hit = RaySphere(lo, ld, p.radius, t, n);
        break;
      case ColliderShape::Capsule:
        hit = RayCapsule(lo, ld, p.radius, p.halfHeight, p.axis, t, n);
        break;
      case ColliderShape::Mesh:
        break;
    }
    if (hit) Offer(c, t, pose.getBasis() * n, -1);
  }

  void TestMesh(Collider& c, const btCollisionObject* o, const btTransform& pose) {
    struct Nearest final : btCollisionWorld::RayResultCallback {
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        if (r.m_hitFraction < fraction) {
          fraction = r.m_hitFraction;
          normal = r.m_hitNormalLocal;  // already in world space for meshes
          triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
          m_closestHitFraction = After(fraction);
        }
        return m_closestHitFraction;
      }
      float fraction = 2;
      btVector3 normal{0, 0, 0};
      int triangle = -1;
    } nearest;
    nearest.m_closestHitFraction = all_ ? 1.0f : After(std::min(best.fraction, 1.0f));
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(from_);
    to.setOrigin(to_);
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o),
                                    WorldImpl::StateOf(c).shape.get(), pose, nearest);
    if (nearest.fraction <= 1)
      Offer(c, nearest.fraction, nearest.normal.normalized(), nearest.triangle);
  }

  void Offer(Collider& c, float t, const btVector3& normal, int triangle) {
    const CastHit h{t, c.serial(), normal, from_ + dir_ * t, &c, triangle};
    if (all_) {
      all_->push_back(h);
    } else if (best.Better(t, h.serial)) {
      best = h;
      limit_ = std::min(best.fraction, 1.0f);
    }
  }

  btVector3 from_, to_, dir_;
  RaySlab slab_;
  std::uint32_t mask_;
  QueryTriggers q_;
  std::vector<CastHit>* all_;
  float limit_ = 1.0f;
};

// The deepest point two shapes share, from one run of their collision algorithm.
class DepthResult final : public btManifoldResult {
 public:
  DepthResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
      : btManifoldResult(a, b) {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    deepest = std::min(deepest, static_cast<float>(depth));
  }
  float deepest = 1;
};

// Tests the query shape against each candidate's shapes one by one: a compound body is tested
// child by child, which needs no per-query compound algorithm (those allocate).
class OverlapCollector final : public btBroadphaseAabbCallback {
 public:
  OverlapCollector(btCollisionDispatcher& dispatcher, std::mutex& dispatcherLock,
                   const btDispatcherInfo& info, const btCollisionObjectWrapper& query,
                   std::uint32_t mask, QueryTriggers q, std::vector<OverlapEntry>& out)
      : dispatcher_(dispatcher),
        dispatcherLock_(dispatcherLock),
        info_(info),
        query_(query),
        mask_(mask),
        q_(q),
        out_(out) {}

  // The query is a sphere: primitives are then measured exactly instead of by GJK.
  void SetSphere(const btVector3& centre, float radius) {
    sphere_ = true;
    centre_ = centre;
    radius_ = radius;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!ObjectMayPass(o, mask_, q_)) return true;
    ForEachShape(
        o, [&](const btCollisionShape* shape, const btTransform& pose) { Test(o, shape, pose); });
    return true;
  }

 private:
  void Test(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose) {
    auto* c = static_cast<Collider*>(shape->getUserPointer());
    if (!c || !WorldImpl::Accepts(*c, mask_, q_)) return;
    if (sphere_ && TestSphere(*c, *shape, pose)) return;
    const btCollisionObjectWrapper other(nullptr, shape, o, pose, -1, -1);
    // Bullet's algorithms come from the dispatcher's pools and may take a manifold from its
    // list: one query at a time in here.
    const std::lock_guard lock(dispatcherLock_);
    btCollisionAlgorithm* algorithm =
        dispatcher_.findAlgorithm(&query_, &other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return;
    DepthResult result(&query_, &other);
    algorithm->processCollision(&query_, &other, info_, &result);
    algorithm->~btCollisionAlgorithm();
    dispatcher_.freeCollisionAlgorithm(algorithm);
    if (result.deepest <= 0) out_.push_back({c, c->serial(), result.deepest});
  }

  // False for a shape it has no exact test for.
  bool TestSphere(Collider& c, const btCollisionShape& shape, const btTransform& pose) {
    const Primitive& p = WorldImpl::StateOf(c).primitive;
    const btVector3 local = pose.invXform(centre_);
    float distance = 0;
    switch (p.kind) {
      case ColliderShape::Box: {
        // Bullet's box, as its collisions and the generic test see it: a core box grown by
        // the shape's margin, so its edges and corners are rounded (by up to 4 cm).
        const auto& box = static_cast<const btBoxShape&>(shape);
        distance = SphereBoxDistance(local, radius_ + box.getMargin(),
                                     ToVec3(box.getHalfExtentsWithoutMargin()));
        break;
      }
      case ColliderShape::Sphere:
        distance = SphereSphereDistance(local, radius_, p.radius);
        break;
      case ColliderShape::Capsule:
        distance = SphereCapsuleDistance(local, radius_, p.radius, p.halfHeight, p.axis);
        break;
      case ColliderShape::Mesh:
        return false;
    }
    if (distance <= 0) out_.push_back({&c, c.serial(), distance});
    return true;
  }

  btCollisionDispatcher& dispatcher_;
  std::mutex& dispatcherLock_;
  const btDispatcherInfo& info_;
  const btCollisionObjectWrapper& query_;
  std::uint32_t mask_;
  QueryTriggers q_;
  std::vector<OverlapEntry>& out_;
  bool sphere_ = false;
  btVector3 centre_{0, 0, 0};
  float radius_ = 0;
};

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  SweepCollector(std::uint32_t mask, QueryTriggers q) : mask(mask), q(q) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, q);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = WorldImpl::ColliderOf(r.m_hitCollisionObject, index);
    // A shape that starts in contact reports fraction 0: not a hit along the way.
    if (!c || !WorldImpl::Accepts(*c, mask, q) || r.m_hitFraction <= 0) return m_closestHitFraction;
    if (best.Better(r.m_hitFraction, c->serial())) {
      const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
      best = {r.m_hitFraction,   c->serial(), n.normalized(),
              r.m_hitPointLocal, c,           c->shape() == ColliderShape::Mesh ? index : -1};
      m_closestHitFraction = After(best.fraction);  // equal fractions still reach the tie-break
    }
    return m_closestHitFraction;
  }
  std::uint32_t mask;
  QueryTriggers q;
  CastHit best;
};

RaycastHit ToHit(const CastHit& h, float length) {
  RaycastHit hit;
  hit.point = ToVec3(h.point);
  hit.normal = ToVec3(h.normal);
  hit.distance = h.fraction * length;
  hit.collider = h.collider;
  hit.triangleIndex = h.triangle;
  return hit;
}

bool CastSegment(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& dirOut,
                 float& length) {
  if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0)) return false;
  const float len = glm::length(direction);
  if (!(len > 1e-12f)) return false;
  dirOut = direction / len;
  length = std::min(maxDistance, kMaxCastDistance);
  return true;
}

}  // namespace

template <class Fn>
void WorldImpl::ForEachMovingObject(Fn&& fn) const {
  for (const BodyState* b : bodies_) {
    if (b->body->getBroadphaseHandle()) fn(static_cast<const btCollisionObject*>(b->body.get()));
    for (const Collider* c : b->followers) {
      const btCollisionObject* o = StateOf(*c).object.get();
      if (o && o->getBroadphaseHandle()) fn(o);
    }
  }
}

void WorldImpl::RefreshMovers() {
  if (boundsStale_) RefreshStaleBounds();
  if (!moversChanged_) return;
  moversChanged_ = false;
  movers_.clear();
  ForEachMovingObject([&](const btCollisionObject* o) { movers_.push_back(o); });
  if (!UseMoverGrid()) return;
  moverGrid_.Reset(movers_.size());
  for (std::size_t i = 0; i < movers_.size(); ++i) {
    // Ours to mark: the objects of this world's colliders and bodies.
    auto* o = const_cast<btCollisionObject*>(movers_[i]);
    o->setUserIndex3(static_cast<int>(i));
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    moverGrid_.Place(static_cast<int>(i), proxy->m_aabbMin, proxy->m_aabbMax);
  }
}

// Bullet's own ray walk visits every box along the whole ray in tree order. This one goes
// nearest box first and stops looking past the best hit so far, which is most of the cost of a
// long ray through a furnished room. The few moving objects are looked at one by one, each
// box against the segment's own box before anything else.
template <class Collector>
void WorldImpl::RayTraverse(Collector& collector) {
  queryIndex_.Refresh(colliders_, LayerChanges());
  const RaySlab& slab = collector.slab();
  const auto walk = [&](const QueryIndex::Tree& tree) {
    const auto enters = [&](const QueryIndex::Node& n, float limit, float& entry) {
      return slab.Enters(n.min, n.max, limit, entry);
    };
    if (tree.empty()) return;
    // Depth first, one entry a level at most beyond the root's: sized when the tree grows.
    std::vector<RayStackEntry>& rayStack = Scratch().stack;
    if (rayStack.size() < static_cast<std::size_t>(tree.depth) + 1)
      rayStack.resize(static_cast<std::size_t>(tree.depth) + 1);
    RayStackEntry* const stack = rayStack.data();
    const QueryIndex::Node* const nodes = tree.nodes.data();
    int top = 0;
    float entry = 0;
    if (!enters(nodes[0], collector.Limit(), entry)) return;
    stack[top++] = {0, entry};
    while (top > 0) {
      const RayStackEntry e = stack[--top];
      if (e.entry > collector.Limit()) continue;
      const QueryIndex::Node& n = nodes[e.node];
      if (n.count > 0) {
        // A leaf's box is its one object's own.
        for (int k = 0; k < n.count; ++k) collector.Item(tree.items[n.first + k]);
        continue;
      }
      const QueryIndex::Node& a = nodes[n.first];
      const QueryIndex::Node& b = nodes[n.first + 1];
      float ea = 0, eb = 0;
      const float limit = collector.Limit();
      const bool inA = enters(a, limit, ea);
      const bool inB = enters(b, limit, eb);
      // The nearer one on top, so it is looked at first.
      if (inA && inB) {
        if (ea < eb) {
          stack[top++] = {n.first + 1, eb};
          stack[top++] = {n.first, ea};
        } else {
          stack[top++] = {n.first, ea};
          stack[top++] = {n.first + 1, eb};
        }
      } else if (inA) {
        stack[top++] = {n.first, ea};
      } else if (inB) {
        stack[top++] = {n.first + 1, eb};
      }
    }
  };
  // A vertical ray looks only at the items standing in its cell, nearest box first (`found`
  // holds item indices).
  const auto column = [&](const QueryIndex::Tree& tree) {
    const QueryIndex::Grid& g = tree.grid;
    const auto cell = static_cast<std::size_t>(g.CellOf(slab.origin[0], slab.origin[2]));
    const int begin = g.starts[cell], end = g.starts[cell + 1];
    if (end - begin > kMaxColumn) return false;
    RayStackEntry found[kMaxColumn];
    int n = 0;
    for (int k = begin; k < end; ++k) {
      const QueryIndex::Item& item = tree.items[static_cast<std::size_t>(g.cells[k])];
      const float lo[3] = {item.min.x(), item.min.y(), item.min.z()};
      const float hi[3] = {item.max.x(), item.max.y(), item.max.z()};
      float entry = 0;
      if (!slab.Enters(lo, hi, collector.Limit(), entry)) continue;
      int at = n++;
      for (; at > 0 && found[at - 1].entry > entry; --at) found[at] = found[at - 1];
      found[at] = {g.cells[k], entry};
    }
    for (int k = 0; k < n && found[k].entry <= collector.Limit(); ++k)
      collector.Item(tree.items[static_cast<std::size_t>(found[k].node)]);
    return true;
  };
  // Any other ray crosses the grid column by column along the axis it moves most in, cells
  // nearest first, each a little wider than the ray's own path; an item standing in several
  // cells is tested once. A column begins no nearer than where the ray enters it, so the walk
  // stops at the first column beyond the best hit.
  const auto march = [&](const QueryIndex::Tree& tree) {
    const QueryIndex::Grid& g = tree.grid;
    const float start[2] = {(slab.origin[0] - g.origin[0]) * g.scale[0],
                            (slab.origin[2] - g.origin[1]) * g.scale[1]};
    const float step[2] = {slab.along[0] * g.scale[0], slab.along[2] * g.scale[1]};
    const int m = std::fabs(step[0]) >= std::fabs(step[1]) ? 0 : 1, o = 1 - m;
    const float sm = step[m], so = step[o];
    const int last = g.size[m] - 1;
    const int ahead = sm > 0 ? 1 : -1;
    // A position in cells (not metres) to its cell, the grid's edge taking everything beyond.
    const auto cellOf = [&](float u, int axis) {
      return static_cast<int>(
          std::clamp(std::floor(u), 0.0f, static_cast<float>(g.size[axis] - 1)));
    };
    // The items already met, one bit each.
    std::uint64_t seen[kMaxMarchItems / 64];
    std::memset(seen, 0, sizeof(std::uint64_t) * ((tree.items.size() + 63) / 64));
    RayStackEntry found[kMaxColumn];
    for (int c = cellOf(sm > 0 ? start[m] - kCellSlack : start[m] + kCellSlack, m);
         c >= 0 && c <= last; c += ahead) {
      // Where the ray is within this column (the outer ones reach on without end, as cells
      // take every point beyond the grid's edge).
      float t0 = 0, t1 = collector.Limit();
      if (sm != 0) {
        const float lo = c == 0 ? -BT_LARGE_FLOAT : static_cast<float>(c) - kCellSlack;
        const float hi = c == last ? BT_LARGE_FLOAT : static_cast<float>(c + 1) + kCellSlack;
        const float a = (lo - start[m]) / sm, b = (hi - start[m]) / sm;
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
      }
      if (t0 > collector.Limit()) break;
      if (t0 > t1) continue;
      const float p0 = start[o] + so * t0, p1 = start[o] + so * t1;
      int k0 = cellOf(std::min(p0, p1) - kCellSlack, o);
      int k1 = cellOf(std::max(p0, p1) + kCellSlack, o);
      if (so < 0) std::swap(k0, k1);
      const int side = so < 0 ? -1 : 1;
      int n = 0;
      for (int k = k0;; k += side) {
        const auto cell = static_cast<std::size_t>(m == 0 ? c * g.size[1] + k : k * g.size[1] + c);
        for (int e = g.starts[cell], end = g.starts[cell + 1]; e < end; ++e) {
          const int index = g.cells[static_cast<std::size_t>(e)];
          std::uint64_t& word = seen[index >> 6];
          const std::uint64_t bit = std::uint64_t{1} << (index & 63);
          if (word & bit) continue;
          word |= bit;
          const QueryIndex::Item& item = tree.items[static_cast<std::size_t>(index)];
          float entry = 0;
          if (!slab.Enters(item.min, item.max, collector.Limit(), entry)) continue;
          if (n == kMaxColumn) {  // a crowded column: the rest in the order they come
            collector.Item(item);
            continue;
          }
          int at = n++;
          for (; at > 0 && found[at - 1].entry > entry; --at) found[at] = found[at - 1];
          found[at] = {index, entry};
        }
        if (k == k1) break;
      }
      for (int k = 0; k < n && found[k].entry <= collector.Limit(); ++k)
        collector.Item(tree.items[static_cast<std::size_t>(found[k].node)]);
    }
  };
  const auto walkTree = [&](const QueryIndex::Tree& tree) {
    if (tree.empty() || !tree.MayHold(collector.mask())) return;
    if (!slab.vertical) {
      if (tree.items.size() <= static_cast<std::size_t>(kMaxMarchItems))
        march(tree);
      else
        walk(tree);
    } else if (!column(tree)) {
      walk(tree);
    }
  };
  walkTree(queryIndex_.solids());
  if (collector.wantsTriggers()) walkTree(queryIndex_.triggers());
  RefreshMovers();
  // A ray that wants only its nearest hit looks at the moving objects nearest box first, so the
  // first one struck turns the rest away (a sight line through a crowd meets many); which hit is
  // nearest does not depend on the order they are looked at in. One that wants every hit takes
  // them as they come.
  const bool nearestFirst = collector.NearestOnly();
  struct Entered {
    float entry;
    const btCollisionObject* object;
  };
  Entered entered[kMaxColumn];
  int count = 0;
  const auto mover = [&](const btCollisionObject* o) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!slab.Touches(proxy->m_aabbMin, proxy->m_aabbMax)) return;
    float entry = 0;
    if (!nearestFirst || count == kMaxColumn) {
      collector.Object(o);
    } else if (slab.Enters(proxy->m_aabbMin, proxy->m_aabbMax, collector.Limit(), entry)) {
      int at = count++;
      for (; at > 0 && entered[at - 1].entry > entry; --at) entered[at] = entered[at - 1];
      entered[at] = {entry, o};
    }
  };
  // Along the segment's cells the candidates are those of the list whose boxes the segment can
  // meet, in list order: the same hits, found the same way. Only the part of the segment short of
  // the best hit among the scenery is walked: a box entered beyond it holds nothing nearer.
  const btVector3 from(slab.origin[0], slab.origin[1], slab.origin[2]);
  const btVector3 to =
      from + btVector3(slab.along[0], slab.along[1], slab.along[2]) * collector.Limit();
  MoverGrid::Candidates near;
  if (UseMoverGrid() && moverGrid_.Along(from, to, near)) {
    near.ForEach([&](int slot) { mover(movers_[static_cast<std::size_t>(slot)]); });
  } else {
    for (const btCollisionObject* o : movers_) mover(o);
  }
  for (int k = 0; k < count && entered[k].entry <= collector.Limit(); ++k)
    collector.Object(entered[k].object);
}

bool WorldImpl::RaycastClosest(const Vec3& origin, const Vec3& direction, float maxDistance,
                               std::uint32_t mask, QueryTriggers q, RaycastHit& hit) {
  Vec3 dir;
  float length = 0;
  if (!CastSegment(origin, direction, maxDistance, dir, length)) return false;
  FlushRebuilds();
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  RayCollector collector(from, to, mask, q, nullptr);
  RayTraverse(collector);
  if (!collector.best.collider) return false;
  hit = ToHit(collector.best, length);
  return true;
}

int WorldImpl::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                          std::uint32_t mask, QueryTriggers q, std::vector<RaycastHit>& out) {
  out.clear();
  Vec3 dir;
  float length = 0;
  if (!CastSegment(origin, direction, maxDistance, dir, length)) return 0;
  FlushRebuilds();
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  std::vector<CastHit>& hits = Scratch().hits;
  hits.clear();
  RayCollector collector(from, to, mask, q, &hits);
  RayTraverse(collector);
  std::sort(hits.begin(), hits.end(), [](const CastHit& a, const CastHit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.serial < b.serial;
  });
  for (const CastHit& h : hits) out.push_back(ToHit(h, length));
  return static_cast<int>(out.size());
}

namespace {

// One entry per collider with its deepest contact, then deepest first.
void SortOverlaps(std::vector<OverlapEntry>& overlaps) {
  std::sort(overlaps.begin(), overlaps.end(), [](const OverlapEntry& a, const OverlapEntry& b) {
    return a.serial != b.serial ? a.serial < b.serial : a.depth < b.depth;
  });
  overlaps.erase(std::unique(overlaps.begin(), overlaps.end(),
                             [](const OverlapEntry& a, const OverlapEntry& b) {
                               return a.serial == b.serial;
                             }),
                 overlaps.end());
  std::sort(overlaps.begin(), overlaps.end(), [](const OverlapEntry& a, const OverlapEntry& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.serial < b.serial;
  });
}

}  // namespace

int WorldImpl::Overlap(const btConvexShape& shape, const btTransform& pose, std::uint32_t mask,
                       QueryTriggers q, std::vector<Collider*>* out) {
  return OverlapWith(shape, pose, mask, q, nullptr, 0, out);
}

int WorldImpl::OverlapSphere(const Vec3& center, float radius, std::uint32_t mask, QueryTriggers q,
                             std::vector<Collider*>* out) {
  const btSphereShape sphere(radius);
  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(ToBt(center));
  const btVector3 c = ToBt(center);
  return OverlapWith(sphere, pose, mask, q, &c, radius, out);
}

int WorldImpl::OverlapWith(const btConvexShape& shape, const btTransform& pose, std::uint32_t mask,
                           QueryTriggers q, const btVector3* sphereCentre, float sphereRadius,
                           std::vector<Collider*>* out) {
  std::vector<OverlapEntry>& overlaps = Scratch().overlaps;
  overlaps.clear();
  FlushRebuilds();
  queryIndex_.Refresh(colliders_, LayerChanges());
  btCollisionObject query;
  query.setCollisionShape(const_cast<btConvexShape*>(&shape));
  query.setWorldTransform(pose);
  const btCollisionObjectWrapper wrapper(nullptr, &shape, &query, pose, -1, -1);
  btVector3 aabbMin, aabbMax;
  shape.getAabb(pose, aabbMin, aabbMax);
  OverlapCollector collector(*dispatcher_, dispatcherLock_, world_->getDispatchInfo(), wrapper,
                             mask, q, overlaps);
  if (sphereCentre) collector.SetSphere(*sphereCentre, sphereRadius);
  const auto visit = [&](const btCollisionObject* o) {
    collector.process(o->getBroadphaseHandle());
  };
  if (queryIndex_.solids().MayHold(mask))
    ForEachInBox(queryIndex_.solids(), aabbMin, aabbMax, visit);
  if (q == QueryTriggers::Collide && queryIndex_.triggers().MayHold(mask))
    ForEachInBox(queryIndex_.triggers(), aabbMin, aabbMax, visit);
  RefreshMovers();
  const auto mover = [&](const btCollisionObject* o) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (BoxesTouch(proxy->m_aabbMin, proxy->m_aabbMax, aabbMin, aabbMax)) visit(o);
  };
  MoverGrid::Candidates near;
  if (UseMoverGrid() && moverGrid_.Near(aabbMin, aabbMax, near)) {
    near.ForEach([&](int slot) { mover(movers_[static_cast<std::size_t>(slot)]); });
  } else {
    for (const btCollisionObject* o : movers_) mover(o);
  }
  SortOverlaps(overlaps);
  if (out) {
    out->clear();
    for (const OverlapEntry& e : overlaps) out->push_back(e.collider);
  }
  return static_cast<int>(overlaps.size());
}

bool WorldImpl::Sweep(const btConvexShape& shape, const btTransform& from, const Vec3& direction,
                      float maxDistance, std::uint32_t mask, QueryTriggers q, RaycastHit& hit) {
  Vec3 dir;
  float length = 0;
  if (!CastSegment(ToVec3(from.getOrigin()), direction, maxDistance, dir, length)) return false;
  FlushRebuilds();
  btTransform to = from;
  to.setOrigin(from.getOrigin() + ToBt(dir * length));
  SweepCollector collector(mask, q);
  world_->convexSweepTest(&shape, from, to, collector);
  if (!collector.best.collider) return false;
  hit = ToHit(collector.best, length);
  return true;
}

void WorldImpl::PrepareQueries() {
  FlushRebuilds();
  queryIndex_.Refresh(colliders_, LayerChanges());
  RefreshMovers();
}

}  // namespace lc::physics_internal
