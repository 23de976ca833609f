#include "engine/render/culling_reference.h"

namespace lc {

namespace {
// A new reference once more than one kept answer in this many no longer stood (and a few did
// not: a handful of boxes on the edge of the view miss every time).
constexpr int kMissesPerRebase = 8;
constexpr int kFewestMisses = 4;
}  // namespace

void CullingReference::Begin(const Frustum& view, const Vec3& eye) {
  if (serial_ == 0 || (missed_ >= kFewestMisses && missed_ * kMissesPerRebase > held_ + missed_)) {
    frustum_ = view;
    eye_ = eye;
    if (++serial_ == 0) serial_ = 1;
  }
  held_ = missed_ = 0;
  view.DriftSince(frustum_, eye_, perDistance_, offset_);
}

}  // namespace lc
