/*
 * Loads sound banks and plays their events through a fixed set of voices on the backend. A play
 * looks up its path, then StartEvent picks a sample, acquires a voice, works out its mix and hands
 * it to the backend. Update counts non-looping voices down in real time and StopVoice ends them,
 * releasing the link to their instance. Events, samples, buses, voices and instances refer to each
 * other by index, with -1 for none. Bus levels are shared by all voices, so Remix recomputes them
 * and then pushes a new mix to each active voice.
 */
#include "engine/audio/audio_engine.h"

#include <atomic>
#include <cassert>

#include <fmt/format.h>

#include "engine/audio/audio_engine_impl.h"
#include "engine/audio/audio_path.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace lc::audio {

// Numbers both engines and instance slots from one counter. When the 32-bit counter wraps, the
// draw that yields 0 is thrown away and the next one, 1, is returned, so callers do not receive 0.
std::uint32_t NextAudioGeneration() {
  static std::atomic<std::uint32_t> next{1};
  std::uint32_t g = next.fetch_add(1, std::memory_order_relaxed);
  return g == 0 ? next.fetch_add(1, std::memory_order_relaxed) : g;
}

const char* ToString(AudioResult r) {
  switch (r) {
    case AudioResult::Ok:
      return "ok";
    case AudioResult::NotFound:
      return "not found";
    case AudioResult::InvalidHandle:
      return "invalid handle";
    case AudioResult::WrongKind:
      return "wrong kind";
    case AudioResult::NoSample:
      return "no sample";
    case AudioResult::NoVoice:
      return "no voice";
    case AudioResult::PoolFull:
      return "pool full";
    case AudioResult::UnknownParameter:
      return "unknown parameter";
    case AudioResult::OutOfRange:
      return "out of range";
  }
  return "?";
}

AudioEngine* AudioEngine::current_ = nullptr;

// The voice count is the smaller of the option and what the backend offers, and not below 0: 32
// asked of a backend with 16 gives 16. The count is read from the backend member after the move,
// so that member has to be declared before voices.
AudioEngine::Impl::Impl(std::unique_ptr<AudioBackend> b, const Options& o)
    : options(o),
      id(NextAudioGeneration()),
      backend(std::move(b)),
      mixer(Intern(std::string(kBusPrefix))),
      voices(std::max(0, std::min(o.voices, backend->voiceCount()))),
      instances(static_cast<std::size_t>(std::max(0, o.instances))),
      random(o.seed) {
  // Remix adds at most one entry per instance slot, so this capacity keeps it from allocating
  // later.
  activeSnapshots.reserve(instances.size());
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend)
    : AudioEngine(std::move(backend), Options{}) {}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend, const Options& options) {
  assert(backend && "AudioEngine: pass a backend (NullAudioBackend when there is no device)");
  impl_ = std::make_unique<Impl>(std::move(backend), options);
  // The engine made last becomes the current one, even while an older one is alive.
  current_ = this;
}

AudioEngine::~AudioEngine() {
  // Destroying an engine that has been replaced as current leaves the newer one in place.
  if (current_ == this) current_ = nullptr;
}

AudioEngine& AudioEngine::Current() {
  assert(current_ && "AudioEngine::Current: the app makes the audio engine at start-up");
  return *current_;
}

AudioEngine* AudioEngine::CurrentOrNull() {
  return current_;
}

AudioBackend& AudioEngine::backend() {
  return *impl_->backend;
}

int AudioEngine::voicesInUse() const {
  return impl_->voices.inUse();
}

bool AudioEngine::LoadBank(const std::filesystem::path& file, std::string& error) {
  BankDescription bank;
  return ReadBankFile(file, bank, error) && impl_->AddBank(bank, error);
}

bool AudioEngine::HasEvent(std::string_view eventPath) const {
  return impl_->eventByPath.contains(eventPath);
}

bool AudioEngine::HasSnapshot(std::string_view snapshotPath) const {
  return impl_->mixer.FindSnapshot(snapshotPath) >= 0;
}

AudioResult AudioEngine::PlayOneShot(std::string_view eventPath, std::optional<Vec3> position) {
  const auto it = impl_->eventByPath.find(eventPath);
  if (it == impl_->eventByPath.end()) {
    // A snapshot path is refused without a warning and without checking that the snapshot exists,
    // since snapshots run only through instances.
    if (eventPath.starts_with(kSnapshotPrefix)) return AudioResult::WrongKind;
    impl_->WarnUnknown(eventPath, "event");
    return AudioResult::NotFound;
  }
  return impl_->StartEvent(it->second, -1, position);
}

EventInstance AudioEngine::CreateInstance(std::string_view path) {
  Impl& m = *impl_;
  const bool snapshot = path.starts_with(kSnapshotPrefix);
  int target = -1;
  if (snapshot) {
    target = m.mixer.FindSnapshot(path);
  } else if (const auto it = m.eventByPath.find(path); it != m.eventByPath.end()) {
    target = it->second;
  }
  if (target < 0) {
    m.WarnUnknown(path, snapshot ? "snapshot" : "event");
    return {};
  }
  // Takes the first free slot. The fresh generation goes into both slot and handle, so a handle
  // kept from an earlier use of the slot no longer matches it.
  for (std::size_t i = 0; i < m.instances.size(); ++i) {
    InstanceSlot& slot = m.instances[i];
    if (!slot.free()) continue;
    slot = InstanceSlot{};
    slot.generation = NextAudioGeneration();
    slot.snapshot = snapshot;
    slot.target = target;
    return EventInstance(static_cast<std::uint32_t>(i), slot.generation);
  }
  // Logged once per engine, so a full pool does not flood the log each time an instance is asked
  // for.
  if (!m.warnedPoolFull) {
    log::Warn(
        "audio: all {} event instances are in use; \"{}\" gets none (release instances "
        "when done, or raise AudioEngine::Options::instances)",
        m.instances.size(), path);
    m.warnedPoolFull = true;
  }
  return {};
}

Bus AudioEngine::GetBus(std::string_view path) {
  const int bus = impl_->mixer.FindBus(path);
  if (bus < 0) {
    impl_->WarnUnknown(path, "bus");
    return {};
  }
  // The handle carries the engine's id beside the index, because a bus index means something only
  // within the engine that issued it.
  return Bus(bus, impl_->id);
}

void AudioEngine::SetListener(const Vec3& position, const Quat& rotation) {
  impl_->backend->SetListener(position, rotation * kForward, rotation * kUp);
}

void AudioEngine::Update(float realDelta) {
  Impl& m = *impl_;
  m.backend->Update(realDelta);
  for (int v = 0; v < m.voices.size(); ++v) {
    Voice& voice = m.voices[v];
    if (!voice.active || voice.loop) continue;
    // The remaining time is in seconds of sample at pitch 1, so it shrinks faster at higher pitch:
    // a 0.02 s frame at pitch 1.5 uses up 0.03 s. The pitch is the one MixOf stored last, with
    // instance and bus pitch included.
    voice.remaining -= double(realDelta) * voice.currentPitch;
    if (voice.remaining <= 0) m.StopVoice(v, StopReason::Finished);
  }
}

// ---- Impl ----

std::string_view AudioEngine::Impl::Intern(std::string text) {
  // The view points at the stored string, so names must keep its elements in place as it grows;
  // event entries and play records hold such views.
  return names.emplace_back(std::move(text));
}

void AudioEngine::Impl::WarnUnknown(std::string_view path, std::string_view what) {
  // Each path is reported once, whichever kind was asked for, and a repeated lookup returns before
  // it allocates.
  if (warned.contains(path)) return;
  warned.emplace(path);
  log::Warn("audio: no {} \"{}\" in the loaded banks", what, path);
}

float AudioEngine::Impl::Variation() {
  // splitmix64: a fixed mapping, so the same seed gives the same variations on every library.
  std::uint64_t z = (random += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, giving [0, 1), which is then stretched to [-1, 1). Top
  // bits of 0 give -1 and 0x800000 gives 0.
  return float(z >> 40) / float(1u << 24) * 2.0f - 1.0f;
}

void AudioEngine::Impl::Note(AudioRecordEntry entry) {
  const World* world = World::CurrentOrNull();
  entry.frame = world ? world->time().frameCount : 0;
  backend->Note(entry);
}

bool AudioEngine::Impl::AddBank(const BankDescription& bank, std::string& error) {
  const std::string file = bank.file.generic_string();
  const auto fail = [&](std::string_view section, std::string_view name, std::string_view what) {
    error = fmt::format("{}: {}.{}: {}", file, section, name, what);
    return false;
  };

  // Every check comes before the first change, so a bad bank leaves the engine as it was.
  std::set<std::string, std::less<>> newBuses;
  // An empty name stands for the master bus. Buses accepted from this same bank count as known
  // although the mixer does not have them yet.
  const auto busKnown = [&](std::string_view name) {
    return name.empty() || newBuses.contains(name) ||
           mixer.FindBus(AudioPath(kBusPrefix, name)) >= 0;
  };
  // A parent may be written after its child (and JSON objects are read sorted), so buses are
  // taken in rounds: each round adds those whose parent is known.
  std::vector<const BusDescription*> busOrder;
  std::vector<const BusDescription*> waiting;
  for (const BusDescription& b : bank.buses) {
    if (mixer.FindBus(AudioPath(kBusPrefix, b.name)) >= 0)
      return fail("buses", b.name, "a bus of that name is already loaded");
    waiting.push_back(&b);
  }
  // With A under B and B under the master, listed in that order, the first round passes over A and
  // takes B, and the second takes A. A round that takes nothing can never make progress, so it is
  // an error.
  while (!waiting.empty()) {
    const std::size_t before = waiting.size();
    std::erase_if(waiting, [&](const BusDescription* b) {
      if (!busKnown(b->parent)) return false;
      busOrder.push_back(b);
      newBuses.emplace(b->name);
      return true;
    });
    if (waiting.size() == before)
      return fail("buses", waiting.front()->name,
                  fmt::format("parent \"{}\" is not a bus (or the parents make a loop)",
                              waiting.front()->parent));
  }
  for (const EventDescription& e : bank.events) {
    if (eventByPath.contains(AudioPath(kEventPrefix, e.name).view()))
      return fail("events", e.name, "an event of that name is already loaded");
    if (!busKnown(e.bus)) return fail("events", e.name, fmt::format("\"{}\" is not a bus", e.bus));
  }
  for (const SnapshotDescription& s : bank.snapshots) {
    if (mixer.FindSnapshot(AudioPath(kSnapshotPrefix, s.name)) >= 0)
      return fail("snapshots", s.name, "a snapshot of that name is already loaded");
    for (const SnapshotBusLevel& l : s.buses)
      if (!busKnown(l.bus))
        return fail("snapshots", s.name, fmt::format("buses.{}: not a bus", l.bus));
  }

  // Resolves only buses already in the mixer, so it may be used for a parent once that parent has
  // been added; busOrder guarantees this.
  const auto busIndex = [&](std::string_view name) {
    return name.empty() ? Mixer::kMaster : mixer.FindBus(AudioPath(kBusPrefix, name));
  };
  for (const BusDescription* b : busOrder)
    mixer.AddBus(Intern(fmt::format("{}{}", kBusPrefix, b->name)), busIndex(b->parent), b->volume);
  for (const SnapshotDescription& s : bank.snapshots) {
    std::vector<SnapshotLevel> levels;
    for (const SnapshotBusLevel& l : s.buses)
      levels.push_back(SnapshotLevel{busIndex(l.bus), l.volume, l.lowpass, l.pitch});
    mixer.AddSnapshot(Intern(fmt::format("{}{}", kSnapshotPrefix, s.name)), std::move(levels));
  }

  const std::filesystem::path folder = bank.file.parent_path();
  for (const EventDescription& e : bank.events) {
    EventEntry entry;
    entry.path = Intern(fmt::format("{}{}", kEventPrefix, e.name));
    entry.desc = e;
    entry.bus = busIndex(e.bus);
    bool playable = false;
    for (const std::string& name : e.samples) {
      const std::filesystem::path path = (folder / name).lexically_normal();
      // Normalizing lets different spellings of one path share a sample. The suffix keeps the mono
      // copy for spatial events apart from the unmixed one, as both may come from the same file.
      const std::string key = path.generic_string() + (e.spatial ? "#mono" : "");
      // The value offered is the index the sample would get if new; for a known key the existing
      // index stays and added is false.
      auto [it, added] = sampleByFile.emplace(key, static_cast<int>(samples.size()));
      if (added) {
        auto s = std::make_unique<Sample>();
        s->file = path;
        s->label = fmt::format("{}: events.{}: sample \"{}\"", file, e.name, name);
        s->mono = e.spatial;
        samples.push_back(std::move(s));
      }
      Sample& sample = *samples[static_cast<std::size_t>(it->second)];
      // Streamed samples stay unloaded until PickSample first chooses them, and until then they
      // count as playable below.
      if (!e.stream && sample.state == Sample::State::Unloaded) LoadSample(sample);
      playable = playable || sample.state != Sample::State::Failed;
      entry.samples.push_back(it->second);
    }
    if (!playable)
      log::Warn("{}: events.{}: no sample can be played; it stays silent", file, e.name);
    eventByPath.emplace(entry.path, static_cast<int>(events.size()));
    events.push_back(std::move(entry));
  }
  Remix();
  return true;
}

bool AudioEngine::Impl::LoadSample(Sample& s) {
  std::string err;
  if (!ReadWav(s.file, s.pcm, err)) {
    log::Warn("{} ({}): {}; the event plays without it", s.label, s.file.generic_string(), err);
    s.state = Sample::State::Failed;
    return false;
  }
  // The mixdown has to come before the upload: the backend gets a view of these samples and may
  // read them again later, so they must not change afterwards.
  if (s.mono && s.pcm.channels > 1) MixDownToMono(s.pcm);
  s.buffer = backend->CreateBuffer(
      PcmView{s.pcm.samples.data(), s.pcm.frames(), s.pcm.channels, s.pcm.sampleRate});
  if (s.buffer < 0) {
    log::Warn("{}: the sound backend refused it; the event plays without it", s.label);
    s.state = Sample::State::Failed;
    return false;
  }
  s.state = Sample::State::Loaded;
  return true;
}

// Returns an index into samples, while lastSample is a position in the event's own list. A stream
// that fails to load is marked Failed and drops out of the next attempt, so as many attempts as
// there are samples are enough.
int AudioEngine::Impl::PickSample(EventEntry& e) {
  const int count = static_cast<int>(e.samples.size());
  for (int attempt = 0; attempt < count; ++attempt) {
    // Usable samples other than the last one played: a footstep or a shot never repeats.
    int usable = 0;
    for (int i = 0; i < count; ++i)
      if (i != e.lastSample && samples[e.samples[i]]->state != Sample::State::Failed) ++usable;
    int pick = -1;
    if (usable == 0) {
      // An event whose only working sample was also the last one played repeats it here rather
      // than going silent.
      if (e.lastSample >= 0 && samples[e.samples[e.lastSample]]->state == Sample::State::Loaded)
        pick = e.lastSample;
    } else {
      const float u = (Variation() + 1) * 0.5f;  // [0, 1]
      // Picks the k-th usable sample. With three samples, the last played at position 1 and u at
      // 0.6, usable is 2 and k is 1; the scan passes position 0, skips 1 and picks 2.
      int k = std::min(usable - 1, static_cast<int>(u * usable));
      for (int i = 0; i < count && pick < 0; ++i)
        if (i != e.lastSample && samples[e.samples[i]]->state != Sample::State::Failed && k-- == 0)
          pick = i;
    }
    if (pick < 0) return -1;
    Sample& s = *samples[e.samples[pick]];
    if (s.state == Sample::State::Unloaded && !LoadSample(s)) continue;  // a stream, first use
    e.lastSample = pick;
    return e.samples[pick];
  }
  return -1;
}

// Gains and pitches multiply, so a voice at 0.8 on an instance at 0.5 and a bus at 0.5 sounds at
// 0.2. The low-pass comes from the bus alone. The resulting pitch is also stored on the voice,
// where Update needs it to time the end.
VoiceMix AudioEngine::Impl::MixOf(Voice& v) {
  const BusLevel& level = mixer.level(v.bus);
  float gain = 1, pitch = 1;
  if (v.instance >= 0) {
    gain = instances[v.instance].volume;
    pitch = instances[v.instance].pitch;
  }
  VoiceMix mix{v.gain * gain * level.gain, v.pitch * pitch * level.pitch, level.lowpassHz};
  v.currentPitch = mix.pitch;
  return mix;
}

AudioResult AudioEngine::Impl::StartEvent(int eventIndex, int instance,
                                          std::optional<Vec3> position) {
  EventEntry& e = events[eventIndex];
  // The sample is chosen before a voice is acquired, so an event with nothing to play does not
  // steal one. It also means a play refused for lack of a voice has still advanced lastSample.
  const int sampleIndex = PickSample(e);
  if (sampleIndex < 0) return AudioResult::NoSample;
  const Sample& sample = *samples[sampleIndex];

  bool steal = false;
  const int v = voices.Acquire(e.desc.priority, steal);
  if (v < 0) return AudioResult::NoVoice;
  // The old sound must end before the slot is overwritten, because StopVoice reads its event, bus
  // and instance to write the record and unlink the instance.
  if (steal) StopVoice(v, StopReason::Stolen);

  Voice& voice = voices[v];
  voice = Voice{};
  voice.active = true;
  voice.event = eventIndex;
  voice.instance = instance;
  voice.bus = e.bus;
  // Both numbers are drawn even when the event has no variation, so its settings do not shift the
  // sequence later plays draw from.
  const float gainVariation = Variation(), pitchVariation = Variation();
  // Volume 0.8 with variation 0.25 and a draw of -1 gives 0.6. The floor at 0 matters for
  // variations above 1, which could otherwise turn the gain negative.
  voice.gain = std::max(0.0f, e.desc.volume * (1 + e.desc.volumeVariation * gainVariation));
  voice.pitch = e.desc.pitch * (1 + e.desc.pitchVariation * pitchVariation);
  // PickSample has already loaded a streamed sample by now, so its length is known.
  voice.remaining = sample.pcm.seconds();
  voice.loop = e.desc.loop;
  voice.priority = e.desc.priority;
  voices.Begin(voice);
  if (instance >= 0) instances[instance].voice = v;

  VoiceStart start;
  start.buffer = sample.buffer;
  start.mix = MixOf(voice);
  start.loop = voice.loop;
  // A position given to a 2D event is ignored, and a spatial event without one plays at the
  // listener.
  start.positioned = e.desc.spatial && position.has_value();
  start.position = position.value_or(Vec3{0});
  start.minDistance = e.desc.minDistance;
  start.maxDistance = e.desc.maxDistance;
  backend->StartVoice(v, start);

  AudioRecordEntry entry;
  entry.kind = RecordKind::Play;
  entry.path = e.path;
  entry.bus = mixer.busPath(e.bus);
  entry.voice = v;
  entry.oneShot = instance < 0;
  entry.positioned = start.positioned;
  entry.position = start.position;
  entry.gain = start.mix.gain;
  entry.pitch = start.mix.pitch;
  entry.lowpassHz = start.mix.lowpassHz;
  Note(entry);
  return AudioResult::Ok;
}

void AudioEngine::Impl::StopVoice(int v, StopReason reason) {
  Voice& voice = voices[v];
  // Stopping an idle voice does nothing, so a sound leaves a single stop record.
  if (!voice.active) return;
  backend->StopVoice(v);
  AudioRecordEntry entry;
  entry.kind = RecordKind::Stop;
  entry.path = events[voice.event].path;
  entry.bus = mixer.busPath(voice.bus);
  entry.voice = v;
  entry.oneShot = voice.instance < 0;
  entry.reason = reason;
  // Copied before the link is cleared below, since the slot still has to be told that its voice is
  // gone.
  const int instance = voice.instance;
  voice.active = false;
  voice.instance = -1;
  if (instance >= 0) {
    InstanceSlot& slot = instances[instance];
    slot.voice = -1;
    if (slot.busy) slot = InstanceSlot{};
  }
  Note(entry);
}

// Collects active snapshots in slot order, not in the order they were started. The levels must be
// recomputed before the voices are visited, because MixOf reads them.
void AudioEngine::Impl::Remix() {
  activeSnapshots.clear();
  for (const InstanceSlot& slot : instances)
    if (slot.snapshot && slot.active) activeSnapshots.push_back({slot.target, slot.intensity});
  mixer.Recompute(activeSnapshots);
  for (int v = 0; v < voices.size(); ++v)
    if (voices[v].active) backend->SetVoiceMix(v, MixOf(voices[v]));
}

}  // namespace lc::audio
