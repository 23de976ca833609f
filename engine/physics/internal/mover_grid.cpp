#include "engine/physics/internal/mover_grid.h"

#include <algorithm>
#include <cmath>

namespace lc::physics_internal {

namespace {
// Cells are looked at a millimetre beyond what a query covers, far more than rounding moves a
// point of a segment or a cell's edge.
constexpr float kSlack = 1e-3f;
constexpr float kFarthest = 1 << 20;  // cells: coordinates beyond a level's share the edge cell
}  // namespace

MoverGrid::MoverGrid() : buckets_(kBuckets) {
  // Room for a crowd as big as the physics world makes room for, so a match allocates nothing.
  for (std::vector<int>& b : buckets_) b.reserve(64);
  spans_.reserve(1024);
  big_.reserve(64);
}

int MoverGrid::CellOf(float v) {
  const float c = std::floor(v / kCell);
  return static_cast<int>(std::clamp(c, -kFarthest, kFarthest));
}

std::size_t MoverGrid::Bucket(int x, int z) {
  const auto h =
      static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
  return h & (kBuckets - 1);
}

MoverGrid::Span MoverGrid::SpanOf(const btVector3& min, const btVector3& max) const {
  Span s{CellOf(min.x()), CellOf(min.z()), CellOf(max.x()), CellOf(max.z()), false};
  s.big = s.x1 - s.x0 >= kMaxSpan || s.z1 - s.z0 >= kMaxSpan || s.x1 < s.x0 || s.z1 < s.z0;
  return s;
}

void MoverGrid::Reset(std::size_t count) {
  for (std::vector<int>& b : buckets_) b.clear();
  big_.clear();
  spans_.assign(count, Span{});
}

void MoverGrid::Place(int slot, const btVector3& min, const btVector3& max) {
  Span& was = spans_[static_cast<std::size_t>(slot)];
  const Span now = SpanOf(min, max);
  if (now == was) return;
  Unfile(slot, was);
  File(slot, now);
  was = now;
}

void MoverGrid::File(int slot, const Span& s) {
  if (s.big) {
    big_.push_back(slot);
    return;
  }
  for (int x = s.x0; x <= s.x1; ++x)
    for (int z = s.z0; z <= s.z1; ++z) buckets_[Bucket(x, z)].push_back(slot);
}

void MoverGrid::Unfile(int slot, const Span& s) {
  const auto drop = [slot](std::vector<int>& list) {
    const auto it = std::find(list.begin(), list.end(), slot);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  };
  if (s.big) {
    drop(big_);
    return;
  }
  for (int x = s.x0; x <= s.x1; ++x)
    for (int z = s.z0; z <= s.z1; ++z) drop(buckets_[Bucket(x, z)]);
}

bool MoverGrid::Begin(Candidates& out) const {
  if (spans_.size() > static_cast<std::size_t>(kMaxSlots)) return false;
  out.Clear(spans_.size());
  for (const int slot : big_) out.Add(slot);
  return true;
}

void MoverGrid::Gather(std::size_t bucket, Candidates& out) const {
  for (const int slot : buckets_[bucket]) out.Add(slot);
}

bool MoverGrid::Near(const btVector3& min, const btVector3& max, Candidates& out) const {
  const Span s = SpanOf(min - btVector3(kSlack, 0, kSlack), max + btVector3(kSlack, 0, kSlack));
  if (s.x1 < s.x0 || s.z1 < s.z0 ||
      static_cast<long>(s.x1 - s.x0 + 1) * (s.z1 - s.z0 + 1) > kMaxCells)
    return false;
  if (!Begin(out)) return false;
  for (int x = s.x0; x <= s.x1; ++x)
    for (int z = s.z0; z <= s.z1; ++z) Gather(Bucket(x, z), out);
  return true;
}

bool MoverGrid::Along(const btVector3& from, const btVector3& to, Candidates& out) const {
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  const Span box = SpanOf(lo - btVector3(kSlack, 0, kSlack), hi + btVector3(kSlack, 0, kSlack));
  // Within a few cells the segment's own box is as good as its path.
  if (box.big) {
    if (box.x1 < box.x0 || box.z1 < box.z0) return false;
  } else if ((box.x1 - box.x0 + 1) * (box.z1 - box.z0 + 1) <= 4) {
    return Near(lo, hi, out);
  }
  // Column by column along the axis it moves most in: the stretch of the segment within each
  // column (a millimetre wider) and the cells of the other axis that stretch lies over.
  const float d[2] = {to.x() - from.x(), to.z() - from.z()};
  const float o[2] = {from.x(), from.z()};
  const int m = std::fabs(d[0]) >= std::fabs(d[1]) ? 0 : 1, n = 1 - m;
  const int c0 = m == 0 ? box.x0 : box.z0, c1 = m == 0 ? box.x1 : box.z1;
  const float lon = m == 0 ? lo.z() : lo.x(), hin = m == 0 ? hi.z() : hi.x();
  long cells = 0;
  if (!Begin(out)) return false;
  for (int c = c0; c <= c1; ++c) {
    const float e0 = static_cast<float>(c) * kCell - kSlack;
    const float e1 = static_cast<float>(c + 1) * kCell + kSlack;
    float t0 = (e0 - o[m]) / d[m], t1 = (e1 - o[m]) / d[m];
    if (t0 > t1) std::swap(t0, t1);
    t0 = std::clamp(t0, 0.0f, 1.0f);
    t1 = std::clamp(t1, 0.0f, 1.0f);
    float a = o[n] + d[n] * t0, b = o[n] + d[n] * t1;
    if (a > b) std::swap(a, b);
    a = std::max(a, lon) - kSlack;
    b = std::min(b, hin) + kSlack;
    const int k0 = CellOf(a), k1 = CellOf(b);
    cells += k1 - k0 + 1;
    if (cells > kMaxCells) return false;
    for (int k = k0; k <= k1; ++k) Gather(m == 0 ? Bucket(c, k) : Bucket(k, c), out);
  }
  return true;
}

}  // namespace lc::physics_internal
