// Ray casts, overlaps and sweeps over the broadphase. Candidates come from Bullet's tree; the
// primitive shapes are then tested exactly here (faster and more precise than the generic
// convex cast), meshes by Bullet's triangle ray test.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/internal/bullet_math.h"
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

// The filter a candidate object passes before its shapes are looked at.
bool ObjectMayPass(const btCollisionObject* o, std::uint32_t mask, QueryTriggers q) {
  const auto* owner = static_cast<const Owner*>(o->getUserPointer());
  if (!owner) return false;
  if (owner->isBody) return true;  // its children are filtered one by one
  return WorldImpl::Accepts(*static_cast<const ColliderState*>(owner)->collider, mask, q);
}

// The inverse direction and signs the slab test of boxes wants.
struct RaySlab {
  RaySlab(const btVector3& from, const btVector3& to) : from(from) {
    const btVector3 dir = to - from;
    for (int i = 0; i < 3; ++i) {
      inverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
      signs[i] = inverse[i] < 0;
    }
  }
  // Whether the segment meets the box at a fraction in [0, limit]; `entry` is where it enters
  // (negative when it starts inside).
  bool Enters(const btVector3& min, const btVector3& max, float limit, float& entry) const {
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
  btVector3 from;
  btVector3 inverse;
  unsigned int signs[3];
};

class RayCollector {
 public:
  RayCollector(const btVector3& from, const btVector3& to, std::uint32_t mask, QueryTriggers q,
               std::vector<CastHit>* all)
      : from_(from), to_(to), dir_(to - from), slab_(from, to), mask_(mask), q_(q), all_(all) {}

  // The fraction of the segment beyond which nothing more is wanted.
  float Limit() const { return all_ ? 1.0f : std::min(best.fraction, 1.0f); }

  void Leaf(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!ObjectMayPass(o, mask_, q_)) return;
    float entry = 0;
    if (!all_ && !slab_.Enters(proxy->m_aabbMin, proxy->m_aabbMax, Limit(), entry)) return;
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

  btCollisionDispatcher& dispatcher_;
  const btDispatcherInfo& info_;
  const btCollisionObjectWrapper& query_;
  std::uint32_t mask_;
  QueryTriggers q_;
  std::vector<OverlapEntry>& out_;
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

// Bullet's own ray walk visits every box along the whole ray in tree order. This one goes
// nearest box first and stops looking past the best hit so far, which is most of the cost of a
// long ray through a furnished room.
template <class Collector>
void WorldImpl::RayTraverse(Collector& collector) {
  const RaySlab& slab = collector.slab();
  rayStack_.clear();
  auto push = [&](const btDbvtNode* n) {
    float entry = 0;
    if (n && slab.Enters(n->volume.Mins(), n->volume.Maxs(), collector.Limit(), entry))
      rayStack_.push_back({n, entry});
  };
  // Pushes the farther one first, so the nearer one is looked at first.
  auto pushPair = [&](const btDbvtNode* a, const btDbvtNode* b) {
    const std::size_t before = rayStack_.size();
    push(a);
    push(b);
    if (rayStack_.size() == before + 2 && rayStack_[before].entry < rayStack_[before + 1].entry)
      std::swap(rayStack_[before], rayStack_[before + 1]);
  };
  pushPair(broadphase_->m_sets[0].m_root, broadphase_->m_sets[1].m_root);
  while (!rayStack_.empty()) {
    const RayStackEntry e = rayStack_.back();
    rayStack_.pop_back();
    if (e.entry > collector.Limit()) continue;
    if (e.node->isleaf()) {
      collector.Leaf(static_cast<const btBroadphaseProxy*>(e.node->data));
    } else {
      pushPair(e.node->childs[0], e.node->childs[1]);
    }
  }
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

int WorldImpl::Overlap(const btConvexShape& shape, const btTransform& pose, std::uint32_t mask,
                       QueryTriggers q) {
  overlaps_.clear();
  FlushRebuilds();
  btCollisionObject query;
  query.setCollisionShape(const_cast<btConvexShape*>(&shape));
  query.setWorldTransform(pose);
  const btCollisionObjectWrapper wrapper(nullptr, &shape, &query, pose, -1, -1);
  btVector3 aabbMin, aabbMax;
  shape.getAabb(pose, aabbMin, aabbMax);
  OverlapCollector collector(*dispatcher_, world_->getDispatchInfo(), wrapper, mask, q, overlaps_);
  broadphase_->aabbTest(aabbMin, aabbMax, collector);
  // One entry per collider with its deepest contact, then deepest first.
  std::sort(overlaps_.begin(), overlaps_.end(), [](const OverlapEntry& a, const OverlapEntry& b) {
    return a.serial != b.serial ? a.serial < b.serial : a.depth < b.depth;
  });
  overlaps_.erase(std::unique(overlaps_.begin(), overlaps_.end(),
                              [](const OverlapEntry& a, const OverlapEntry& b) {
                                return a.serial == b.serial;
                              }),
                  overlaps_.end());
  std::sort(overlaps_.begin(), overlaps_.end(), [](const OverlapEntry& a, const OverlapEntry& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.serial < b.serial;
  });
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
