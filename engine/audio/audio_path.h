#pragma once
// "event:/" + name without touching the heap: game code composes a path for every shot and step.
// A name too long for the buffer is cut, and then simply not found.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace lc::audio {

class AudioPath {
 public:
  AudioPath(std::string_view prefix, std::string_view name) {
    Append(prefix);
    Append(name);
  }
  std::string_view view() const { return {buffer_.data(), size_}; }
  operator std::string_view() const { return view(); }

 private:
  void Append(std::string_view s) {
    const std::size_t n = std::min(s.size(), buffer_.size() - size_);
    std::copy_n(s.data(), n, buffer_.data() + size_);
    size_ += n;
  }
  std::array<char, 160> buffer_{};
  std::size_t size_ = 0;
};

inline constexpr std::string_view kEventPrefix = "event:/";
inline constexpr std::string_view kBusPrefix = "bus:/";
inline constexpr std::string_view kSnapshotPrefix = "snapshot:/";

}  // namespace lc::audio
