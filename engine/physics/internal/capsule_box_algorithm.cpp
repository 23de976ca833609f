#include "engine/physics/internal/capsule_box_algorithm.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace lc::physics_internal {

namespace {

// Cores (segment and unrounded box) nearer than this are taken as overlapping: the direction
// between their closest points is no longer worth trusting.
constexpr btScalar kCoreTouch = 1e-4f;
// A segment whose ends lie this close to level with a face is taken as lying along it.
constexpr btScalar kLevel = 1e-5f;
// An edge direction must beat the faces by this much to be chosen: the faces give the steadier
// contact point when both are as good.
constexpr btScalar kFacePreference = 1e-5f;

btScalar OutsideSquared(const btVector3& p, const btVector3& e) {
  btScalar sum = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar over = std::abs(p[i]) - e[i];
    if (over > 0) sum += over * over;
  }
  return sum;
}

btVector3 Clamped(const btVector3& p, const btVector3& e) {
  return {std::clamp(p.x(), -e.x(), e.x()), std::clamp(p.y(), -e.y(), e.y()),
          std::clamp(p.z(), -e.z(), e.z())};
}

// Where along a + t d (t in [0, 1]) the segment comes nearest the box [-e, e]. The squared
// distance is convex and quadratic between the parameters where the segment crosses a face's
// plane, so the exact minimum is the best of the pieces' minima. When a stretch of the segment is
// equally near (lying along a face), the middle of the stretch: the contact then sits under the
// segment rather than at whichever end a search would stop at.
btScalar NearestParameter(const btVector3& a, const btVector3& d, const btVector3& e,
                          btScalar& distanceSquared) {
  btScalar cuts[8];
  int n = 0;
  cuts[n++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (const btScalar plane : {-e[i], e[i]}) {
      const btScalar t = (plane - a[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      int k = n++;  // kept sorted as they come: at most six
      for (; k > 1 && cuts[k - 1] > t; --k) cuts[k] = cuts[k - 1];
      cuts[k] = t;
    }
  }
  cuts[n++] = 1;

  // Candidates: each piece's minimum, and both ends of a piece along which nothing changes.
  btScalar ts[16], fs[16];
  int m = 0;
  const auto add = [&](btScalar t) {
    ts[m] = t;
    fs[m] = OutsideSquared(a + d * t, e);
    ++m;
  };
  for (int k = 0; k + 1 < n; ++k) {
    const btScalar lo = cuts[k], hi = cuts[k + 1];
    const btVector3 mid = a + d * ((lo + hi) * 0.5f);
    btScalar slope = 0, curve = 0;
    for (int i = 0; i < 3; ++i) {
      btScalar plane;
      if (mid[i] > e[i]) {
        plane = e[i];
      } else if (mid[i] < -e[i]) {
        plane = -e[i];
      } else {
        continue;
      }
      slope += (a[i] - plane) * d[i];
      curve += d[i] * d[i];
    }
    if (curve > 0) {
      add(std::clamp(-slope / curve, lo, hi));
    } else {
      add(lo);
      add(hi);
    }
  }
  if (m == 0) add(0);  // a point: no pieces

  const btScalar best = *std::min_element(fs, fs + m);
  const btScalar tolerance = best * 1e-5f + 1e-9f;
  btScalar first = 1, last = 0;
  for (int k = 0; k < m; ++k)
    if (fs[k] <= best + tolerance) {
      first = std::min(first, ts[k]);
      last = std::max(last, ts[k]);
    }
  // Convex: the middle of the nearest parameters is as near as they are.
  const btScalar t = (first + last) * 0.5f;
  distanceSquared = OutsideSquared(a + d * t, e);
  return t;
}

// Parameters s on p + s u and t on q + t v (both in [0, 1]) of the segments' closest points.
void ClosestOnSegments(const btVector3& p, const btVector3& u, const btVector3& q,
                       const btVector3& v, btScalar& s, btScalar& t) {
  constexpr btScalar kTiny = 1e-12f;
  const btVector3 r = p - q;
  const btScalar uu = u.dot(u), vv = v.dot(v), vr = v.dot(r);
  if (uu <= kTiny && vv <= kTiny) {
    s = t = 0;
    return;
  }
  if (uu <= kTiny) {
    s = 0;
    t = std::clamp(vr / vv, btScalar(0), btScalar(1));
    return;
  }
  const btScalar ur = u.dot(r);
  if (vv <= kTiny) {
    t = 0;
    s = std::clamp(-ur / uu, btScalar(0), btScalar(1));
    return;
  }
  const btScalar uv = u.dot(v), denom = uu * vv - uv * uv;
  s = denom > kTiny ? std::clamp((uv * vr - ur * vv) / denom, btScalar(0), btScalar(1)) : 0;
  t = (uv * s + vr) / vv;
  if (t < 0) {
    t = 0;
    s = std::clamp(-ur / uu, btScalar(0), btScalar(1));
  } else if (t > 1) {
    t = 1;
    s = std::clamp((uv - ur) / uu, btScalar(0), btScalar(1));
  }
}

struct Push {
  btVector3 normal;   // box-local, the way the segment leaves
  btScalar depth;     // how far it must move (negative: already that far apart)
  btVector3 deepest;  // box-local, the segment's point that leaves last
};

// The segment a + t d overlaps the box [-e, e]: the shortest move that takes it out. The
// candidate directions are the box's face normals and the segment's direction crossed with the
// box's edges, the face normals of the solid the segment sweeps with the box.
Push PushOut(const btVector3& a, const btVector3& d, const btVector3& e) {
  const btVector3 b = a + d;
  Push best{btVector3(0, 1, 0), std::numeric_limits<btScalar>::max(), a};
  int face = 1;
  btScalar faceSign = 1;
  for (int i = 0; i < 3; ++i)
    for (const btScalar sign : {btScalar(1), btScalar(-1)}) {
      const btScalar depth = e[i] - std::min(sign * a[i], sign * b[i]);
      if (depth < best.depth) {
        best.depth = depth;
        face = i;
        faceSign = sign;
      }
    }
  btVector3 n(0, 0, 0);
  n[face] = faceSign;
  best.normal = n;
  const btScalar va = faceSign * a[face], vb = faceSign * b[face];
  if (std::abs(va - vb) > kLevel) {
    best.deepest = va < vb ? a : b;
  } else {
    // Along the face: the middle of the part above it.
    btScalar lo = 0, hi = 1;
    for (int j = 0; j < 3; ++j) {
      if (j == face) continue;
      if (d[j] == 0) {
        if (std::abs(a[j]) > e[j]) hi = -1;  // beside the face: nothing above it
        continue;
      }
      btScalar t0 = (-e[j] - a[j]) / d[j], t1 = (e[j] - a[j]) / d[j];
      if (t0 > t1) std::swap(t0, t1);
      lo = std::max(lo, t0);
      hi = std::min(hi, t1);
    }
    best.deepest = a + d * (lo <= hi ? (lo + hi) * 0.5f : 0.5f);
  }

  const btScalar length = d.length();
  for (int i = 0; i < 3; ++i) {
    btVector3 edge(0, 0, 0);
    edge[i] = 1;
    const btVector3 c = d.cross(edge);
    const btScalar cl = c.length();
    if (cl <= 1e-6f * length || cl == 0) continue;  // the segment runs along this edge
    for (const btScalar sign : {btScalar(1), btScalar(-1)}) {
      const btVector3 axis = c * (sign / cl);
      const btScalar reach = e.dot(axis.absolute());
      const btScalar depth = reach - a.dot(axis);  // the segment is level across this axis
      if (depth >= best.depth - kFacePreference) continue;
      // The box meets it with the edge along i on the axis's side.
      btVector3 corner;
      for (int j = 0; j < 3; ++j) corner[j] = axis[j] >= 0 ? e[j] : -e[j];
      corner[i] = -e[i];
      btScalar s, t;
      ClosestOnSegments(a, d, corner, edge * (2 * e[i]), s, t);
      best = {axis, depth, a + d * s};
    }
  }
  return best;
}

struct CapsuleBoxContact {
  btVector3 normal;       // world, from the box towards the capsule
  btVector3 point;        // world, on the box's surface
  btScalar distance = 0;  // along the normal; negative when they overlap
};

// The closest points of a capsule (the segment from a to b, swept by radius) and a box (a core
// of halfExtents rounded by margin, as Bullet keeps a box's margin inside its size). Overlapping
// shapes report the shortest way apart. False when farther apart than reach.
bool CapsuleBoxClosest(const btVector3& a, const btVector3& b, btScalar radius,
                       const btTransform& box, const btVector3& halfExtents, btScalar margin,
                       btScalar reach, CapsuleBoxContact& out) {
  const btVector3 e(std::max(halfExtents.x(), btScalar(0)), std::max(halfExtents.y(), btScalar(0)),
                    std::max(halfExtents.z(), btScalar(0)));
  const btVector3 la = box.invXform(a);
  const btVector3 d = box.invXform(b) - la;
  // A pose gone bad (NaN) touches nothing rather than handing the solver a NaN contact.
  if (!std::isfinite(la.dot(la) + d.dot(d))) return false;
  const btScalar rounding = radius + margin;
  btScalar coreSquared;
  const btScalar t = NearestParameter(la, d, e, coreSquared);
  const btScalar limit = rounding + reach;
  if (coreSquared > limit * limit) return false;
  btVector3 normal, point;
  btScalar distance;
  if (coreSquared > kCoreTouch * kCoreTouch) {
    const btVector3 p = la + d * t;
    const btVector3 q = Clamped(p, e);
    const btScalar core = std::sqrt(coreSquared);
    normal = (p - q) / core;
    distance = core - rounding;
    point = q + normal * margin;
  } else {
    const Push push = PushOut(la, d, e);
    normal = push.normal;
    distance = -(push.depth + rounding);
    point = push.deepest + normal * (push.depth + margin);
  }
  if (distance > reach) return false;
  out.normal = box.getBasis() * normal;
  out.point = box * point;
  out.distance = distance;
  return true;
}

class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                      bool boxFirst)
      : btActivatingCollisionAlgorithm(ci, body0, body1),
        manifold_(ci.m_manifold),
        boxFirst_(boxFirst) {}

  ~CapsuleBoxAlgorithm() override {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                        btManifoldResult* result) override {
    if (!manifold_) {
      // In the pair's order, as the general convex algorithm makes it.
      manifold_ =
          m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
      ownManifold_ = true;
    }
    result->setPersistentManifold(manifold_);
    const btCollisionObjectWrapper* capsuleWrap = boxFirst_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = boxFirst_ ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& pose = capsuleWrap->getWorldTransform();
    const btVector3 half =
        pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    const btScalar reach =
        manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    CapsuleBoxContact c;
    if (CapsuleBoxClosest(pose.getOrigin() - half, pose.getOrigin() + half, capsule->getRadius(),
                          boxWrap->getWorldTransform(), box->getHalfExtentsWithoutMargin(),
                          box->getMargin(), reach, c)) {
      // The manifold reads a point on its second body and the normal from there to its first.
      if (manifold_->getBody0() == capsuleWrap->getCollisionObject()) {
        result->addContactPoint(c.normal, c.point, c.distance);
      } else {
        result->addContactPoint(-c.normal, c.point + c.normal * c.distance, c.distance);
      }
    }
    // Points the bodies have moved away from go; a shared manifold is its owner's to refresh.
    if (ownManifold_) result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& out) override {
    if (manifold_ && ownManifold_) out.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
  bool boxFirst_;
};

}  // namespace

btCollisionAlgorithm* CapsuleBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  // From the dispatcher's pool, like Bullet's own algorithms: no allocation per new pair.
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  return new (memory) CapsuleBoxAlgorithm(ci, body0, body1, m_swapped);
}

void CapsuleBoxDispatch::RegisterWith(btCollisionDispatcher& dispatcher) {
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                         &capsuleFirst);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxFirst);
}

}  // namespace lc::physics_internal
