#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace lc {

void Animation::Reflect(TypeBuilder<Animation>& t) {
  t.Field("clips", &Animation::clips, "the clips this object can play");
  t.Field("clip", &Animation::clip, "default clip name; the first clip when empty");
  t.Field("playAutomatically", &Animation::playAutomatically, "play the default clip on enable");
  t.Field("unscaledTime", &Animation::unscaledTime,
          "advance by real time, whatever the time scale");
  t.Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

int Animation::Find(std::string_view name) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  const int i = Find(name);
  return i < 0 ? nullptr : &clips[static_cast<std::size_t>(i)];
}

const AnimationClip* Animation::defaultClip() const {
  if (clip.empty()) return clips.empty() ? nullptr : &clips.front();
  return GetClip(clip);
}

float Animation::ClipLength(std::string_view name) const {
  const AnimationClip* c = GetClip(name);
  return c ? c->length : 0.f;
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && clips[static_cast<std::size_t>(playing_)].name == name;
}

void Animation::Resolve() {
  // Child paths are looked up once; a Ref reads as empty if the child is destroyed later.
  targets_.clear();
  // One flat list serves all clips: with clips of 2 and 3 tracks, firstTarget_ is {0, 2} and
  // targets_ holds 5 entries. A child that is not found still gets an empty entry, so that later
  // indices stay right.
  firstTarget_.clear();
  for (const AnimationClip& c : clips) {
    firstTarget_.push_back(static_cast<int>(targets_.size()));
    for (const AnimationTrack& track : c.tracks) {
      GameObject* target = &gameObject();
      if (!track.path.empty()) {
        Transform* t = transform().Find(track.path);
        target = t ? &t->gameObject() : nullptr;
        if (!target)
          log::Warn("Animation on {}: clip \"{}\" animates \"{}\", which is not a child",
                    gameObject().Path(), c.name, track.path);
      }
      targets_.emplace_back(target);
    }
  }
}

bool Animation::Play() {
  const AnimationClip* c = defaultClip();
  if (!c) {
    log::Warn("Animation on {}: no default clip to play", gameObject().Path());
    return false;
  }
  return Play(c->name);
}

bool Animation::Play(std::string_view name) {
  const int i = Find(name);
  if (i < 0) {
    log::Warn("Animation on {}: no clip \"{}\"", gameObject().Path(), name);
    return false;
  }
  // Resolves again when the number of clips or tracks has changed since the last time, or when
  // Play comes before Awake. Only the counts are compared.
  std::size_t tracks = 0;
  for (const AnimationClip& c : clips) tracks += c.tracks.size();
  if (firstTarget_.size() != clips.size() || targets_.size() != tracks) Resolve();
  if (playing_ == i) return true;
  playing_ = i;
  time_ = 0;
  firstStep_ = true;
  Sample(clips[static_cast<std::size_t>(i)], i, 0);
  return true;
}

void Animation::Stop() {
  playing_ = -1;
  time_ = 0;
}

void Animation::Stop(std::string_view name) {
  if (IsPlaying(name)) Stop();
}

void Animation::Awake() {
  Resolve();
}

void Animation::OnEnable() {
  if (AnimationSystem* s = AnimationSystem::CurrentOrNull()) s->Add(*this);
  // A clip that was playing at the disable goes on from its time; if it had ended or was stopped,
  // the default clip starts.
  if (playAutomatically && !isPlaying() && defaultClip()) Play();
}

void Animation::OnDisable() {
  if (AnimationSystem* s = AnimationSystem::CurrentOrNull()) s->Remove(*this);
}

void Animation::FireEvents(const AnimationClip& c, float from, float to, bool includeFrom) {
  for (const AnimationEvent& e : c.events) {
    if (e.time > to) break;
    if (e.time > from || (includeFrom && e.time == from)) gameObject().SendMessage(e.message);
    if (playing_ < 0 || &clips[static_cast<std::size_t>(playing_)] != &c) return;  // stopped
  }
}

void Animation::Advance(float dt) {
  if (playing_ < 0 || dt < 0) return;
  const int index = playing_;
  const AnimationClip& c = clips[static_cast<std::size_t>(index)];
  const float from = time_;
  const bool first = firstStep_;
  // Cleared before any message goes out, because a receiver that plays another clip sets it again
  // for that clip.
  firstStep_ = false;
  float to = from + dt;
  if (!c.loop) {
    to = std::min(to, c.length);
    time_ = to;
    Sample(c, index, to);
    FireEvents(c, from, to, first);
    if (playing_ == index && to >= c.length) playing_ = -1;  // holds the last pose
    return;
  }
  // A long step may wrap; events fire once per pass, for at most two whole passes.
  float at = from;
  float remaining = dt;
  bool include = first;
  // With length 1, at 0.75 and dt 0.5, the first pass fires (0.75, 1] and leaves 0.25, which the
  // code after the loop samples and fires from 0 inclusive. With at 0 and dt 5.25, the second pass
  // cuts 3.25 to 0.25, so the skipped passes send nothing.
  for (int passes = 0; at + remaining >= c.length; ++passes) {
    FireEvents(c, at, c.length, include);
    if (playing_ != index) return;
    remaining -= c.length - at;
    at = 0;
    include = true;
    if (passes >= 1) remaining = std::fmod(remaining, c.length);
  }
  time_ = at + remaining;
  Sample(c, index, time_);
  FireEvents(c, at, time_, include);
}

void Animation::Sample(const AnimationClip& c, int clipIndex, float t) {
  const std::size_t first =
      static_cast<std::size_t>(firstTarget_[static_cast<std::size_t>(clipIndex)]);
  for (std::size_t i = 0; i < c.tracks.size(); ++i) {
    GameObject* target = targets_[first + i].Get();
    if (!target) continue;
    const AnimationTrack& track = c.tracks[i];
    const auto& keys = track.keys;
    // The track needs at least one key. Of several keys with the same time the last wins, which
    // gives a jump.
    std::size_t k = 0;  // last key at or before t
    while (k + 1 < keys.size() && keys[k + 1].time <= t) ++k;
    const AnimationKey& a = keys[k];
    const AnimationKey& b = k + 1 < keys.size() ? keys[k + 1] : a;
    const float span = b.time - a.time;
    // Keys at 0 and 0.5 give u = 0.25 at t = 0.125. Past the last key b is a, the span is 0 and
    // the value holds.
    const float u = span > 0 ? Clamp01((t - a.time) / span) : 0.f;
    Transform& tr = target->transform();
    switch (track.property) {
      case AnimationProperty::LocalPosition:
        tr.SetLocalPosition(glm::mix(a.value, b.value, t < a.time ? 0.f : u));
        break;
      case AnimationProperty::LocalScale:
        tr.SetLocalScale(glm::mix(a.value, b.value, t < a.time ? 0.f : u));
        break;
      case AnimationProperty::LocalRotation:
        tr.SetLocalRotation(
            glm::slerp(QuatFromEuler(a.value), QuatFromEuler(b.value), t < a.time ? 0.f : u));
        break;
      case AnimationProperty::Active:
        // Before its first key the flag is left as it is, unlike the other properties, which take
        // the first key's value.
        if (t >= a.time && target->activeSelf() != a.active) target->SetActive(a.active);
        break;
    }
  }
}

}  // namespace lc
