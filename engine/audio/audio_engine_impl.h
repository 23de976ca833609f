#pragma once
// The audio engine's state, shared by its sources (engine, instances, buses). Not for other
// layers: they use audio_engine.h.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/mixer.h"
#include "engine/audio/pcm_sound.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/voice_pool.h"

namespace lc::audio {

// Generations and engine ids come from one process-wide counter, so a handle kept from an
// earlier engine (a test's, or a component outliving the app's) never matches a later one.
std::uint32_t NextAudioGeneration();

struct Sample {
  std::filesystem::path file;
  std::string label;  // "<bank>: events.<name>: sample \"<file>\"", for messages
  bool mono = false;  // mixed down to one channel at load (spatial events)
  PcmSound pcm;
  int buffer = -1;
  enum class State { Unloaded, Loaded, Failed } state = State::Unloaded;
};

struct EventEntry {
  std::string_view path;
  EventDescription desc;
  std::vector<int> samples;  // indices into Impl::samples
  int bus = Mixer::kMaster;
  int lastSample = -1;  // position in `samples` of the last one played
};

struct InstanceSlot {
  std::uint32_t generation = 0;  // the live handle's; 0 once released
  bool busy = false;             // released while playing: freed when the sound ends
  bool snapshot = false;
  int target = -1;  // event or snapshot index
  int voice = -1;
  bool active = false;  // a started snapshot
  float volume = 1;
  float pitch = 1;
  float intensity = 1;

  bool free() const { return generation == 0 && !busy; }
};

struct AudioEngine::Impl {
  Impl(std::unique_ptr<AudioBackend> backend, const Options& options);

  bool AddBank(const BankDescription& bank, std::string& error);
  bool LoadSample(Sample& sample);
  int PickSample(EventEntry& event);
  AudioResult StartEvent(int event, int instance, std::optional<Vec3> position);
  void StopVoice(int voice, StopReason reason);
  VoiceMix MixOf(Voice& voice);
  // Recomputes every bus's level and applies it to every voice playing.
  void Remix();
  InstanceSlot* Resolve(std::uint32_t index, std::uint32_t generation);
  AudioResult StartInstance(int index);
  AudioResult StopInstance(int index);
  AudioResult ReleaseInstance(int index);
  void Note(AudioRecordEntry entry);
  void WarnUnknown(std::string_view path, std::string_view what);
  float Variation();  // uniform in [-1, 1]
  std::string_view Intern(std::string text);

  Options options;
  std::uint32_t id;
  std::deque<std::string> names;  // every path; a deque never moves them, so views stay valid
  std::vector<std::unique_ptr<Sample>> samples;
  std::map<std::string, int> sampleByFile;
  // Declared after the samples so that it is destroyed first: it may point into them.
  std::unique_ptr<AudioBackend> backend;
  Mixer mixer;
  std::vector<EventEntry> events;
  std::map<std::string_view, int, std::less<>> eventByPath;
  VoicePool voices;
  std::vector<InstanceSlot> instances;
  std::vector<ActiveSnapshot> activeSnapshots;  // scratch, reserved for every instance
  std::set<std::string, std::less<>> warned;    // paths already reported, so a log is not flooded
  bool warnedPoolFull = false;
  std::uint64_t random;
};

}  // namespace lc::audio
