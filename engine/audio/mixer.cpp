/*
 * Holds the bus tree and the snapshots, and turns them into one final gain, pitch and cutoff per
 * bus. Setters and additions only store values; levels change when Recompute runs. Ids are
 * positions in the vectors, and the maps find them by path.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace lc::audio {
namespace {

// A cutoff at or above this is no filter at all; intensities interpolate from it.
constexpr float kOpenCutoffHz = 22050;

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
// The lower of two cutoffs, 0 meaning none.
float Lower(float a, float b) {
  if (a <= 0) return b;
  if (b <= 0) return a;
  return std::min(a, b);
}

}  // namespace

Mixer::Mixer(std::string_view masterPath) {
  AddBus(masterPath, -1, 1);
}

// The parent must already have been added, which keeps parents ahead of children. If a path is
// added twice, lookups keep finding the first bus.
int Mixer::AddBus(std::string_view path, int parent, float volume) {
  const int id = busCount();
  buses_.push_back(BusState{path, parent, volume, false, {}});
  busByPath_.emplace(path, id);
  return id;
}

int Mixer::FindBus(std::string_view path) const {
  const auto it = busByPath_.find(path);
  return it == busByPath_.end() ? -1 : it->second;
}

int Mixer::AddSnapshot(std::string_view path, std::vector<SnapshotLevel> levels) {
  const int id = static_cast<int>(snapshots_.size());
  snapshots_.push_back(Snapshot{path, std::move(levels)});
  snapshotByPath_.emplace(path, id);
  return id;
}

int Mixer::FindSnapshot(std::string_view path) const {
  const auto it = snapshotByPath_.find(path);
  return it == snapshotByPath_.end() ? -1 : it->second;
}

void Mixer::Recompute(std::span<const ActiveSnapshot> active) {
  for (int b = 0; b < busCount(); ++b) {
    BusState& bus = buses_[b];
    BusLevel l{bus.mute ? 0.0f : bus.volume, 1, 0};
    for (const ActiveSnapshot& a : active) {
      const float k = std::clamp(a.intensity, 0.0f, 1.0f);
      for (const SnapshotLevel& s : snapshots_[a.snapshot].levels) {
        if (s.bus != b) continue;
        // Several snapshots on one bus multiply. A volume of 0.5 at intensity 0.5 gives a factor
        // of 0.75; a cutoff of 220.5 Hz at that intensity gives 2205 Hz, the geometric mean with
        // 22050.
        l.gain *= Lerp(1, s.volume, k);
        l.pitch *= Lerp(1, s.pitch, k);
        // Cutoffs are heard on a log scale: half intensity is half-way in octaves.
        if (s.lowpassHz > 0)
          l.lowpassHz =
              Lower(l.lowpassHz, std::exp(Lerp(std::log(kOpenCutoffHz), std::log(s.lowpassHz), k)));
      }
    }
    // The parent's level is already this pass's, with its own parents included.
    if (bus.parent >= 0) {
      const BusLevel& p = buses_[bus.parent].level;
      l.gain *= p.gain;
      l.pitch *= p.pitch;
      l.lowpassHz = Lower(l.lowpassHz, p.lowpassHz);
    }
    if (l.lowpassHz >= kOpenCutoffHz) l.lowpassHz = 0;
    bus.level = l;
  }
}

}  // namespace lc::audio
