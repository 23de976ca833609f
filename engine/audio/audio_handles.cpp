/*
 * Carries out calls made through handles: each finds the current engine, checks that the handle
 * still belongs to something in it, then reads or changes that slot or bus. Event instances are
 * checked by their slot's generation, buses by engine id and index range. Events sound through a
 * voice, while snapshots only carry an active flag that changes bus levels. Changes to a bus or to
 * an active snapshot end in Remix, so they reach sounds already playing.
 */
#include "engine/audio/audio_handles.h"

#include "engine/audio/audio_engine_impl.h"

namespace lc::audio {

// ---- EventInstance ----

bool EventInstance::IsValid() const {
  AudioEngine* e = AudioEngine::CurrentOrNull();
  return e && e->impl_->Resolve(index_, generation_);
}

bool EventInstance::IsSnapshot() const {
  AudioEngine* e = AudioEngine::CurrentOrNull();
  const InstanceSlot* slot = e ? e->impl_->Resolve(index_, generation_) : nullptr;
  return slot && slot->snapshot;
}

std::string_view EventInstance::path() const {
  AudioEngine* e = AudioEngine::CurrentOrNull();
  const InstanceSlot* slot = e ? e->impl_->Resolve(index_, generation_) : nullptr;
  if (!slot) return {};
  // The target is an index into the mixer's snapshots or into the events, depending on the slot's
  // kind, so the kind must be tested first.
  return slot->snapshot ? e->impl_->mixer.snapshotPath(slot->target)
                        : e->impl_->events[slot->target].path;
}

AudioResult EventInstance::Start() {
  AudioEngine* e = AudioEngine::CurrentOrNull();
  if (!e || !e->impl_->Resolve(index_, generation_)) return AudioResult::InvalidHandle;
  return e->impl_->StartInstance(static_cast<int>(index_));
}

AudioResult EventInstance::Stop() {
  AudioEngine* e = AudioEngine::CurrentOrNull();
  if (!e || !e->impl_->Resolve(index_, generation_)) return AudioResult::InvalidHandle;
  return e->impl_->StopInstance(static_cast<int>(index_));
}

bool EventInstance::IsPlaying() const {
  AudioEngine* e = AudioEngine::CurrentOrNull();
  const InstanceSlot* slot = e ? e->impl_->Resolve(index_, generation_) : nullptr;
  return slot && (slot->snapshot ? slot->active : slot->voice >= 0);
}

AudioResult EventInstance::SetParameter(std::string_view name, float value) {
  AudioEngine* e = AudioEngine::CurrentOrNull();
  InstanceSlot* slot = e ? e->impl_->Resolve(index_, generation_) : nullptr;
  if (!slot) return AudioResult::InvalidHandle;
  AudioEngine::Impl& m = *e->impl_;
  if (slot->snapshot) {
    if (name != "Intensity") return AudioResult::UnknownParameter;
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(value >= 0 && value <= 1)) return AudioResult::OutOfRange;
    slot->intensity = value;
    // On a stopped snapshot the new intensity only waits in the slot; nothing audible depends on
    // it yet.
    if (slot->active) m.Remix();
    return AudioResult::Ok;
  }
  if (name == "Volume") {
    if (!(value >= 0 && value <= 4)) return AudioResult::OutOfRange;
    slot->volume = value;
  } else if (name == "Pitch") {
    if (!(value > 0 && value <= 4)) return AudioResult::OutOfRange;
    slot->pitch = value;
  } else {
    return AudioResult::UnknownParameter;
  }
  // A playing voice hears the change at once. Without a voice the value stays in the slot, and
  // Stop does not reset it.
  if (slot->voice >= 0) m.backend->SetVoiceMix(slot->voice, m.MixOf(m.voices[slot->voice]));
  return AudioResult::Ok;
}

AudioResult EventInstance::Release() {
  AudioEngine* e = AudioEngine::CurrentOrNull();
  if (!e || !e->impl_->Resolve(index_, generation_)) return AudioResult::InvalidHandle;
  return e->impl_->ReleaseInstance(static_cast<int>(index_));
}

InstanceSlot* AudioEngine::Impl::Resolve(std::uint32_t index, std::uint32_t generation) {
  // Generation 0 marks both an empty handle and a released slot. Without this test a default
  // handle, index 0 and generation 0, would match a free slot 0.
  if (generation == 0 || index >= instances.size()) return nullptr;
  InstanceSlot& slot = instances[index];
  return slot.generation == generation ? &slot : nullptr;
}

// Expects an index that Resolve has already accepted; there is no bounds check here.
AudioResult AudioEngine::Impl::StartInstance(int index) {
  InstanceSlot& slot = instances[index];
  if (slot.snapshot) {
    // Starting twice applies the snapshot once and leaves a single record entry.
    if (slot.active) return AudioResult::Ok;
    slot.active = true;
    AudioRecordEntry entry;
    entry.kind = RecordKind::SnapshotStart;
    entry.path = mixer.snapshotPath(slot.target);
    Note(entry);
    Remix();
    return AudioResult::Ok;
  }
  if (slot.voice >= 0) StopVoice(slot.voice, StopReason::Stopped);  // starts again from the top
  return StartEvent(slot.target, index, std::nullopt);
}

AudioResult AudioEngine::Impl::StopInstance(int index) {
  InstanceSlot& slot = instances[index];
  if (slot.snapshot) {
    if (!slot.active) return AudioResult::Ok;
    slot.active = false;
    AudioRecordEntry entry;
    entry.kind = RecordKind::SnapshotStop;
    entry.path = mixer.snapshotPath(slot.target);
    Note(entry);
    Remix();
    return AudioResult::Ok;
  }
  if (slot.voice >= 0) StopVoice(slot.voice, StopReason::Stopped);
  return AudioResult::Ok;
}

// A slot can be reused only when its generation is 0 and it is not busy. A playing event therefore
// loses its handle now but keeps its slot until the voice is done with it.
AudioResult AudioEngine::Impl::ReleaseInstance(int index) {
  InstanceSlot& slot = instances[index];
  if (slot.snapshot) {
    // Must come before the reset: stopping needs the slot's target and active flag to record the
    // stop and take the levels off.
    StopInstance(index);
    slot = InstanceSlot{};
    return AudioResult::Ok;
  }
  slot.generation = 0;  // the handle is dead from now on, whatever the sound does
  if (slot.voice < 0) {
    slot = InstanceSlot{};
  } else if (voices[slot.voice].loop) {
    // Nobody could stop it any more: a released loop would hold its voice for ever.
    slot.busy = true;
    // The busy flag is already set here, because StopVoice frees the slot of a released instance
    // by it.
    StopVoice(slot.voice, StopReason::Released);
  } else {
    slot.busy = true;  // freed by StopVoice when the sound ends
  }
  return AudioResult::Ok;
}

// ---- Bus ----

bool Bus::IsValid() const {
  AudioEngine* e = AudioEngine::CurrentOrNull();
  // Buses are not released one by one, so the engine id takes the place of a generation. A default
  // Bus fails on its index of -1.
  return e && e->impl_->id == engine_ && index_ >= 0 && index_ < e->impl_->mixer.busCount();
}

std::string_view Bus::path() const {
  return IsValid() ? AudioEngine::Current().impl_->mixer.busPath(index_) : std::string_view{};
}

// Mute is stored apart from volume, so unmuting brings back the volume last set, even one set
// while muted.
AudioResult Bus::SetMute(bool mute) {
  if (!IsValid()) return AudioResult::InvalidHandle;
  AudioEngine::Impl& m = *AudioEngine::Current().impl_;
  m.mixer.SetMute(index_, mute);
  AudioRecordEntry entry;
  entry.kind = RecordKind::BusMute;
  entry.path = m.mixer.busPath(index_);
  entry.mute = mute;
  m.Note(entry);
  m.Remix();
  return AudioResult::Ok;
}

// Tells only this bus's own switch: a bus silenced through a muted parent still answers false.
bool Bus::GetMute() const {
  return IsValid() && AudioEngine::Current().impl_->mixer.mute(index_);
}

AudioResult Bus::SetVolume(float volume) {
  if (!IsValid()) return AudioResult::InvalidHandle;
  if (!(volume >= 0 && volume <= 4)) return AudioResult::OutOfRange;
  AudioEngine::Impl& m = *AudioEngine::Current().impl_;
  m.mixer.SetVolume(index_, volume);
  AudioRecordEntry entry;
  entry.kind = RecordKind::BusVolume;
  entry.path = m.mixer.busPath(index_);
  entry.gain = volume;
  m.Note(entry);
  m.Remix();
  return AudioResult::Ok;
}

// The volume as set, without mute, parents or snapshots. An invalid handle also reads 0, so 0
// alone does not prove a silent bus.
float Bus::GetVolume() const {
  return IsValid() ? AudioEngine::Current().impl_->mixer.volume(index_) : 0.0f;
}

}  // namespace lc::audio
