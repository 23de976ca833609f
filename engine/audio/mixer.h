#pragma once
// Buses and snapshots: the levels each bus applies to its sounds. A bus's level is its own
// volume and mute, times its parents' levels, changed by every active snapshot that names it.
// Internal to the audio engine.
#include <map>
#include <span>
#include <string_view>
#include <vector>

namespace lc::audio {

struct SnapshotLevel {
  int bus = 0;
  float volume = 1;
  float lowpassHz = 0;  // 0: no filter
  float pitch = 1;
};

struct ActiveSnapshot {
  int snapshot = 0;
  float intensity = 1;  // 0: no effect, 1: the levels as written
};

struct BusLevel {
  float gain = 1;
  float pitch = 1;
  float lowpassHz = 0;  // 0: no filter
};

class Mixer {
 public:
  static constexpr int kMaster = 0;
  // Paths are views into storage that outlives the mixer.
  explicit Mixer(std::string_view masterPath);

  int AddBus(std::string_view path, int parent, float volume);
  int FindBus(std::string_view path) const;
  int busCount() const { return static_cast<int>(buses_.size()); }
  std::string_view busPath(int bus) const { return buses_[bus].path; }
  void SetMute(int bus, bool mute) { buses_[bus].mute = mute; }
  bool mute(int bus) const { return buses_[bus].mute; }
  void SetVolume(int bus, float volume) { buses_[bus].volume = volume; }
  float volume(int bus) const { return buses_[bus].volume; }

  int AddSnapshot(std::string_view path, std::vector<SnapshotLevel> levels);
  int FindSnapshot(std::string_view path) const;
  std::string_view snapshotPath(int snapshot) const { return snapshots_[snapshot].path; }

  // Recomputes every bus's level. Allocates nothing.
  void Recompute(std::span<const ActiveSnapshot> active);
  const BusLevel& level(int bus) const { return buses_[bus].level; }

 private:
  struct BusState {
    std::string_view path;
    int parent = -1;  // always an earlier bus, so one pass in order settles the chain
    float volume = 1;
    bool mute = false;
    BusLevel level;
  };
  struct Snapshot {
    std::string_view path;
    std::vector<SnapshotLevel> levels;
  };
  std::vector<BusState> buses_;
  std::vector<Snapshot> snapshots_;
  std::map<std::string_view, int, std::less<>> busByPath_;
  std::map<std::string_view, int, std::less<>> snapshotByPath_;
};

}  // namespace lc::audio
