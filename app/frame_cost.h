#pragma once
// The wall time of frames, kept as a histogram of whole microseconds: recording a frame costs a
// counter increment and allocates nothing, however long the run.
#include <cstdint>
#include <vector>

namespace lc {

class FrameCost {
 public:
  // Frames longer than this land in the last bin; the longest one is still known exactly.
  static constexpr int kBins = 200000;

  FrameCost();
  void Add(double microseconds);
  void Clear();

  std::int64_t frames() const { return frames_; }
  double meanMicros() const;
  // The cost that `fraction` (0..1) of the frames stay within (nearest rank), rounded down to
  // the whole microsecond; 0 without frames.
  double PercentileMicros(double fraction) const;
  double maxMicros() const { return max_; }

 private:
  std::vector<std::uint32_t> bins_;
  std::int64_t frames_ = 0;
  double total_ = 0;
  double max_ = 0;
};

}  // namespace lc
