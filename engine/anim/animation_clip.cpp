/*
 * Maps clips and their parts to named fields for reading and writing, and checks a clip once it
 * has been read. Playback relies on that check: it indexes the first key of a track and stops at
 * the first event still to come, so keys must exist and times must be sorted. A clip built in code
 * has to meet the same rules, which Validate can test.
 */
#include "engine/anim/animation_clip.h"

#include <cmath>

#include <fmt/format.h>

namespace lc {

void AnimationKey::Fields(RecordFields<AnimationKey>& f) {
  f.Field("time", &AnimationKey::time).Field("value", &AnimationKey::value);
  f.Field("active", &AnimationKey::active);
}

void AnimationTrack::Fields(RecordFields<AnimationTrack>& f) {
  f.Field("path", &AnimationTrack::path).Field("property", &AnimationTrack::property);
  f.Field("keys", &AnimationTrack::keys);
}

void AnimationEvent::Fields(RecordFields<AnimationEvent>& f) {
  f.Field("time", &AnimationEvent::time).Field("message", &AnimationEvent::message);
}

void AnimationClip::Fields(RecordFields<AnimationClip>& f) {
  f.Field("name", &AnimationClip::name).Field("length", &AnimationClip::length);
  f.Field("loop", &AnimationClip::loop).Field("tracks", &AnimationClip::tracks);
  f.Field("events", &AnimationClip::events);
}

std::string AnimationClip::Validate() const {
  if (name.empty()) return "name: a clip needs a name";
  // Written as a negated test so that NaN fails too; infinity needs the second test.
  if (!(length > 0) || !std::isfinite(length))
    return fmt::format("length: is {}, must be > 0", length);
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const AnimationTrack& track = tracks[t];
    if (track.keys.empty()) return fmt::format("tracks[{}]: a track needs keys", t);
    // Starting at 0 also rejects negative times. Equal times pass: with length 1, keys at 0, 0.5
    // and 0.5 are accepted, while 0.5 followed by 0.25 is not.
    float last = 0;
    for (std::size_t k = 0; k < track.keys.size(); ++k) {
      const float time = track.keys[k].time;
      if (!(time >= last) || time > length)
        return fmt::format("tracks[{}].keys[{}].time: is {}, must be in order within 0..{}", t, k,
                           time, length);
      last = time;
    }
  }
  float last = 0;
  for (std::size_t e = 0; e < events.size(); ++e) {
    if (events[e].message.empty()) return fmt::format("events[{}].message: empty", e);
    if (!(events[e].time >= last) || events[e].time > length)
      return fmt::format("events[{}].time: is {}, must be in order within 0..{}", e, events[e].time,
                         length);
    last = events[e].time;
  }
  return {};
}

bool FieldCodec<AnimationClip>::Read(const Json& j, AnimationClip& out, FieldReadContext& ctx,
                                     std::string& err) {
  // Fields are filled one by one, so after a failure `out` may be partly changed.
  if (!j.is_object()) return err = "expected an object, found " + JsonTypeName(j), false;
  const auto& entries = RecordFieldsOf<AnimationClip>().entries();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const RecordFields<AnimationClip>::Entry* entry = nullptr;
    for (const auto& e : entries)
      if (e.name == it.key()) entry = &e;
    if (!entry) return err = "unknown field \"" + it.key() + "\"", false;
    // Puts the key in front of the inner message, so that the text leads to the bad field.
    if (!entry->read(out, it.value(), ctx, err)) return err = it.key() + ": " + err, false;
  }
  // A good clip gives an empty string, which also clears `err`.
  err = out.Validate();
  if (!err.empty()) {
    err = "clip \"" + out.name + "\": " + err;
    return false;
  }
  return true;
}

Json FieldCodec<AnimationClip>::Write(const AnimationClip& v, FieldWriteContext& ctx) {
  Json o = Json::object();
  // Writes each registered field, defaults included, under the names that Read accepts.
  for (const auto& e : RecordFieldsOf<AnimationClip>().entries()) o[e.name] = e.write(v, ctx);
  return o;
}

}  // namespace lc
