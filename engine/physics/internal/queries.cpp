// Ray casts, overlaps and sweeps over the broadphase. Candidates come from Bullet's tree; the
// primitive shapes are then tested exactly here (faster and more precise than the generic
// convex cast), meshes by Bullet's triangle ray test.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/overlap_tests.h"
#include "engine/physics/internal/ray_tests.h"
#include "engine/physics/internal/world_impl.h"

namespace lc::physics_internal {

namespace {

// Longest cast: an "infinite" ray stops here, so fractions keep their precision.
constexpr float kMaxCastDistance = 1e5f;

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
    if (!BoxesTouch(n.min, n.max, min, max)) continue;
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

// The inverse direction and signs the slab test of boxes wants.
struct RaySlab {
  RaySlab(const btVector3& from, const btVector3& to) : from(from) {
    const btVector3 dir = to - from;
    for (int i = 0; i < 3; ++i) {
      inverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
      signs[i] = inverse[i] < 0;
    }
    // A millimetre wider than the segment, so it never turns away a box the slab test below
    // would take by rounding.
    const btVector3 slack(1e-3f, 1e-3f, 1e-3f);
    around[0] = from;
    around[0].setMin(to);
    around[0] -= slack;
    around[1] = from;
    around[1].setMax(to);
    around[1] += slack;
  }
  // Whether the segment meets the box at a fraction in [0, limit]; `entry` is where it enters
  // (negative when it starts inside).
  [[gnu::always_inline]] bool Enters(const btVector3& min, const btVector3& max, float limit,
                                     float& entry) const {
    if (!Touches(min, max)) return false;
    const btVector3* bounds[2] = {&min, &max};
    float tmin = ((*bounds[signs[0]]).x() - from.x()) * inverse.x();
    float tmax = ((*bounds[1 - signs[0]]).x() - from.x()) * inverse.x();
    const float ymin = ((*bounds[signs[1]]).y() - from.y()) * inverse.y();
    const float ymax = ((*bounds[1 - signs[1]]).y() - from.y()) * inverse.y();
    if (tmin > ymax || ymin > tmax) return false;
    tmin = std::max(tmin, ymin);
    tmax = std::min(tmax, ymax);
    const float zmin = ((*bounds[signs[2]]).z() - from.z()) * inverse.z();
    const float zmax = ((*bounds[1 - signs[2]]).z() - from.z()) * inverse.z();
    if (tmin > zmax || zmin > tmax) return false;
    tmin = std::max(tmin, zmin);
    tmax = std::min(tmax, zmax);
    if (tmin > limit || tmax < 0) return false;
    entry = tmin;
    return true;
  }
  // Most boxes lie off the segment's own box: a few compares turn those away.
  [[gnu::always_inline]] bool Touches(const btVector3& min, const btVector3& max) const {
    return min.x() <= around[1].x() && max.x() >= around[0].x() && min.y() <= around[1].y() &&
           max.y() >= around[0].y() && min.z() <= around[1].z() && max.z() >= around[0].z();
  }
  btVector3 from;
  btVector3 inverse;
  btVector3 around[2];  // the segment's box, a little wider
  unsigned int signs[3];
};

class RayCollector {
 public:
  RayCollector(const btVector3& from, const btVector3& to, std::uint32_t mask, QueryTriggers q,
               std::vector<CastHit>* all)
      : from_(from), to_(to), dir_(to - from), slab_(from, to), mask_(mask), q_(q), all_(all) {}

  // The fraction of the segment beyond which nothing more is wanted.
  float Limit() const { return all_ ? 1.0f : std::min(best.fraction, 1.0f); }
  bool wantsTriggers() const { return q_ == QueryTriggers::Collide; }

  // `boxTested`: the caller has already found the segment entering the proxy's box.
  void Leaf(const btBroadphaseProxy* proxy, bool boxTested) {
    float entry = 0;
    if (!boxTested && !slab_.Enters(proxy->m_aabbMin, proxy->m_aabbMax, Limit(), entry)) return;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!ObjectMayPass(o, mask_, q_)) return;
    ForEachShape(o, [&](const btCollisionShape* shape, const btTransform& pose) {
      Test(*static_cast<Collider*>(shape->getUserPointer()), o, pose);
    });
  }

  const RaySlab& slab() const { return slab_; }
  CastHit best;

 private:
  void Test(Collider& c, const btCollisionObject* o, const btTransform& pose) {
    if (!WorldImpl::Accepts(c, mask_, q_)) return;
    const Primitive& p = WorldImpl::StateOf(c).primitive;
    if (p.kind == ColliderShape::Mesh) {
      TestMesh(c, o, pose);
      return;
    }
    const btTransform toLocal = pose.inverse();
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
    }
  }

  btVector3 from_, to_, dir_;
  RaySlab slab_;
  std::uint32_t mask_;
  QueryTriggers q_;
  std::vector<CastHit>* all_;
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
  OverlapCollector(btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                   const btCollisionObjectWrapper& query, std::uint32_t mask, QueryTriggers q,
                   std::vector<OverlapEntry>& out)
      : dispatcher_(dispatcher), info_(info), query_(query), mask_(mask), q_(q), out_(out) {}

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

// Bullet's own ray walk visits every box along the whole ray in tree order. This one goes
// nearest box first and stops looking past the best hit so far, which is most of the cost of a
// long ray through a furnished room. The few moving objects are looked at one by one, each
// filtered before its box is.
template <class Collector>
void WorldImpl::RayTraverse(Collector& collector) {
  queryIndex_.Refresh(colliders_);
  const RaySlab& slab = collector.slab();
  const auto walk = [&](const QueryIndex::Tree& tree) {
    if (tree.empty()) return;
    rayStack_.clear();
    auto push = [&](int n) {
      float entry = 0;
      if (slab.Enters(tree.nodes[n].min, tree.nodes[n].max, collector.Limit(), entry))
        rayStack_.push_back({n, entry});
    };
    push(0);
    while (!rayStack_.empty()) {
      const RayStackEntry e = rayStack_.back();
      rayStack_.pop_back();
      if (e.entry > collector.Limit()) continue;
      const QueryIndex::Node& n = tree.nodes[e.node];
      if (n.count > 0) {
        // A leaf's box is its one object's own.
        for (int k = 0; k < n.count; ++k)
          collector.Leaf(tree.items[n.first + k].object->getBroadphaseHandle(), n.count == 1);
        continue;
      }
      // Pushes the farther one first, so the nearer one is looked at first.
      const std::size_t before = rayStack_.size();
      push(n.first);
      push(n.first + 1);
      if (rayStack_.size() == before + 2 && rayStack_[before].entry < rayStack_[before + 1].entry)
        std::swap(rayStack_[before], rayStack_[before + 1]);
    }
  };
  walk(queryIndex_.solids());
  if (collector.wantsTriggers()) walk(queryIndex_.triggers());
  ForEachMovingObject([&](const btCollisionObject* o) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (slab.Touches(proxy->m_aabbMin, proxy->m_aabbMax)) collector.Leaf(proxy, false);
  });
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
  castHits_.clear();
  RayCollector collector(from, to, mask, q, &castHits_);
  RayTraverse(collector);
  std::sort(castHits_.begin(), castHits_.end(), [](const CastHit& a, const CastHit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.serial < b.serial;
  });
  for (const CastHit& h : castHits_) out.push_back(ToHit(h, length));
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
                       QueryTriggers q) {
  return OverlapWith(shape, pose, mask, q, nullptr, 0);
}

int WorldImpl::OverlapSphere(const Vec3& center, float radius, std::uint32_t mask,
                             QueryTriggers q) {
  const btSphereShape sphere(radius);
  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(ToBt(center));
  const btVector3 c = ToBt(center);
  return OverlapWith(sphere, pose, mask, q, &c, radius);
}

int WorldImpl::OverlapWith(const btConvexShape& shape, const btTransform& pose, std::uint32_t mask,
                           QueryTriggers q, const btVector3* sphereCentre, float sphereRadius) {
  overlaps_.clear();
  FlushRebuilds();
  queryIndex_.Refresh(colliders_);
  btCollisionObject query;
  query.setCollisionShape(const_cast<btConvexShape*>(&shape));
  query.setWorldTransform(pose);
  const btCollisionObjectWrapper wrapper(nullptr, &shape, &query, pose, -1, -1);
  btVector3 aabbMin, aabbMax;
  shape.getAabb(pose, aabbMin, aabbMax);
  OverlapCollector collector(*dispatcher_, world_->getDispatchInfo(), wrapper, mask, q, overlaps_);
  if (sphereCentre) collector.SetSphere(*sphereCentre, sphereRadius);
  const auto visit = [&](const btCollisionObject* o) {
    collector.process(o->getBroadphaseHandle());
  };
  ForEachInBox(queryIndex_.solids(), aabbMin, aabbMax, visit);
  if (q == QueryTriggers::Collide) ForEachInBox(queryIndex_.triggers(), aabbMin, aabbMax, visit);
  ForEachMovingObject([&](const btCollisionObject* o) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (BoxesTouch(proxy->m_aabbMin, proxy->m_aabbMax, aabbMin, aabbMax)) visit(o);
  });
  SortOverlaps(overlaps_);
  return static_cast<int>(overlaps_.size());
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

}  // namespace lc::physics_internal
