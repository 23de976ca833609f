/*
 * Solves for the first t at which the segment enters a box, sphere or capsule, and writes t and
 * the outward unit normal only on a hit. The capsule is the nearer of a cylinder wall and two end
 * spheres, which reuse the sphere test. No state is kept between calls.
 */
#include "engine/physics/internal/ray_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lc::physics_internal {

bool RayBox(const btVector3& o, const btVector3& d, const Vec3& h, float& t, btVector3& normal) {
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these two faces never crosses them: it misses outright, or the other axes
    // decide.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (-h[i] - o[i]) * inv;
    float t2 = (h[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    // The ray is in the box once it has entered the last slab. From x = -3 with d.x = 4 and h.x =
    // 1, t1 is 0.5 and t2 is 1, and the normal faces back along -x.
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      side = d[i] > 0 ? -1.0f : 1.0f;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (axis < 0 || tNear < 0 || tNear > 1) return false;
  t = tNear;
  normal.setValue(0, 0, 0);
  normal[axis] = side;
  return true;
}

bool RaySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& normal) {
  const float c = o.dot(o) - r * r;
  if (c < 0 || r <= 0) return false;  // starts inside
  const float a = d.dot(d);
  const float b = o.dot(d);
  const float disc = b * b - a * c;
  if (a <= 0 || disc < 0) return false;
  const float hitT = (-b - std::sqrt(disc)) / a;
  if (hitT < 0 || hitT > 1) return false;
  t = hitT;
  normal = (o + d * hitT) / r;
  return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, float r, float hh, int axis, float& t,
                btVector3& normal) {
  if (r <= 0) return false;
  btVector3 onAxis(0, 0, 0);
  // hh must not be negative, as std::clamp needs ordered bounds; MakePrimitive floors it at zero.
  onAxis[axis] = std::clamp(o[axis], -hh, hh);
  if ((o - onAxis).length2() < r * r) return false;  // starts inside
  float best = 2;
  // The side wall, where it lies between the caps.
  btVector3 op = o, dp = d;
  op[axis] = 0;
  dp[axis] = 0;
  const float a = dp.dot(dp);
  if (a > 1e-12f) {
    const float b = op.dot(dp);
    const float c = op.dot(op) - r * r;
    const float disc = b * b - a * c;
    if (c >= 0 && disc >= 0) {
      const float tc = (-b - std::sqrt(disc)) / a;
      const float along = o[axis] + d[axis] * tc;
      if (tc >= 0 && tc <= 1 && along >= -hh && along <= hh) {
        best = tc;
        normal = (op + dp * tc) / r;
      }
    }
  }
  // The two caps.
  for (float s : {-1.0f, 1.0f}) {
    btVector3 cap(0, 0, 0);
    cap[axis] = s * hh;
    float tc;
    btVector3 n;
    // Whole spheres are tested, but their inner halves lie within the capsule, so a ray from
    // outside meets its surface no later.
    if (RaySphere(o - cap, d, r, tc, n) && tc < best) {
      best = tc;
      normal = n;
    }
  }
  if (best > 1) return false;
  t = best;
  return true;
}

}  // namespace lc::physics_internal
