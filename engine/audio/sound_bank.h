#pragma once
// A bank file (content/audio/*.json) describes events, buses and snapshots by name:
//
//   { "buses":     { "SFX": { "volume": 1 }, "UI": { "parent": "SFX" } },
//     "events":    { "Shot": { "samples": ["shot_1.wav", "shot_2.wav"], "bus": "SFX",
//                              "spatial": true, "pitchVariation": 0.05 } },
//     "snapshots": { "Pause": { "buses": { "SFX": { "volume": 0.3, "lowpass": 900 } } } } }
//
// Names are written without their prefix ("event:/", "bus:/", "snapshot:/"); sample files are
// found beside the bank file. Reading checks the shape, types and ranges; whether the buses named
// exist is checked when the bank is added to the engine (they may come from another bank).
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/field_codec.h"

namespace lc::audio {

struct EventDescription {
  std::string name;
  std::vector<std::string> samples;  // one is drawn per play, never the same twice running
  float volume = 1;                  // linear gain [0, 4]
  float volumeVariation = 0;         // ± this fraction of `volume` per play [0, 1]
  float pitch = 1;                   // playback rate (0, 4]
  float pitchVariation = 0;          // ± this fraction of `pitch` per play [0, 0.9]
  std::string bus;                   // under "bus:/"; empty: the master bus
  bool spatial = false;              // positioned against the listener (stereo is mixed to mono)
  bool loop = false;
  bool stream = false;     // loaded at its first play instead of with the bank
  float minDistance = 1;   // world units, > 0: full volume up to here
  float maxDistance = 50;  // world units, >= minDistance: no further attenuation
  int priority = 128;      // [0, 255]: who keeps a voice when all are busy

  static void Fields(RecordFields<EventDescription>& f);
};

struct BusDescription {
  std::string name;
  std::string parent;  // empty: the master bus
  float volume = 1;    // linear gain [0, 4]

  static void Fields(RecordFields<BusDescription>& f);
};

// How a snapshot changes one bus while it is active (at full intensity).
struct SnapshotBusLevel {
  std::string bus;
  float volume = 1;   // multiplies the bus's volume [0, 4]
  float lowpass = 0;  // cutoff in Hz [10, 22050]; 0: no filter
  float pitch = 1;    // multiplies the playback rate of the bus's sounds (0, 4]

  static void Fields(RecordFields<SnapshotBusLevel>& f);
};

struct SnapshotDescription {
  std::string name;
  std::vector<SnapshotBusLevel> buses;
};

struct BankDescription {
  std::filesystem::path file;
  std::vector<BusDescription> buses;
  std::vector<EventDescription> events;
  std::vector<SnapshotDescription> snapshots;
};

// Errors read "<file>: <section>.<name>: <what>".
bool ParseBank(const nlohmann::json& json, const std::string& fileName, BankDescription& out,
               std::string& error);
bool ReadBankFile(const std::filesystem::path& file, BankDescription& out, std::string& error);

}  // namespace lc::audio
