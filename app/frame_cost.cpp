/*
 * Counts each frame in the bin of its whole microsecond and keeps the unrounded sum and longest
 * time beside the bins, so the mean needs no bins while percentiles are read by adding them up
 * from the shortest.
 */
#include "app/frame_cost.h"

#include <algorithm>
#include <cmath>

namespace lc {

FrameCost::FrameCost() : bins_(kBins, 0) {}

void FrameCost::Add(double microseconds) {
  const double us = std::max(0.0, microseconds);
  const auto bin = static_cast<std::size_t>(std::min(us, static_cast<double>(kBins - 1)));
  ++bins_[bin];
  ++frames_;
  total_ += us;
  max_ = std::max(max_, us);
}

void FrameCost::Clear() {
  std::fill(bins_.begin(), bins_.end(), 0u);
  frames_ = 0;
  total_ = 0;
  max_ = 0;
}

double FrameCost::meanMicros() const {
  return frames_ > 0 ? total_ / static_cast<double>(frames_) : 0;
}

double FrameCost::PercentileMicros(double fraction) const {
  if (frames_ == 0) return 0;
  // The rank of the frame the percentile names, counted from 1 (nearest-rank definition).
  const auto rank = static_cast<std::int64_t>(
      std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(frames_)));
  // Frames of 3.2, 3.7 and 10.9 with fraction 0.5 give rank ceil(1.5) = 2; bin 3 already holds
  // two, so the answer is 3.
  std::int64_t seen = 0;
  for (std::size_t i = 0; i < bins_.size(); ++i) {
    seen += bins_[i];
    if (seen >= std::max<std::int64_t>(rank, 1))
      return i + 1 == bins_.size() ? max_ : static_cast<double>(i);
  }
  return max_;
}

}  // namespace lc
