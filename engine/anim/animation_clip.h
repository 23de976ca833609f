#pragma once
// A clip for the Animation component: a length, optional keyed local position, rotation, scale
// or active flag of the object or its children, and optional events that send a message to
// the object when the clip passes their time. Written in scene data as:
//
//   {"name": "Popup", "length": 0.5, "loop": false,
//    "tracks": [{"path": "Icon", "property": "localScale",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.2, "value": [1, 1, 1]}]},
//               {"path": "", "property": "active", "keys": [{"time": 0.5, "active": false}]}],
//    "events": [{"time": 0.25, "message": "OnShowCQCAnimation"}]}
//
// "path" is a child path from the animated object ("" is the object itself). Position and scale
// are interpolated linearly, rotation ([pitch, yaw, roll] degrees) spherically, the active flag
// holds the last key passed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace lc {

enum class AnimationProperty : std::uint8_t { LocalPosition, LocalRotation, LocalScale, Active };
template <>
struct EnumNames<AnimationProperty> {
  static constexpr std::array<std::string_view, 4> names{"localPosition", "localRotation",
                                                         "localScale", "active"};
};

struct AnimationKey {
  float time = 0;
  Vec3 value{0};       // position, scale, or Euler degrees for rotation
  bool active = true;  // for the active flag
  static void Fields(RecordFields<AnimationKey>& f);
};

struct AnimationTrack {
  std::string path;
  AnimationProperty property = AnimationProperty::LocalPosition;
  std::vector<AnimationKey> keys;  // by time
  static void Fields(RecordFields<AnimationTrack>& f);
};

struct AnimationEvent {
  float time = 0;
  std::string message;  // sent by name to the animated object, no receiver required
  static void Fields(RecordFields<AnimationEvent>& f);
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds, > 0
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // by time
  static void Fields(RecordFields<AnimationClip>& f);
  // Empty when the clip can be played; otherwise what is wrong and where in it.
  std::string Validate() const;
};

// Clips are read as records and then checked, so a bad clip stops the load with its place.
template <>
struct FieldCodec<AnimationClip> {
  static constexpr const char* kTypeName = "animation clip";
  static bool Read(const Json& j, AnimationClip& out, FieldReadContext& ctx, std::string& err);
  static Json Write(const AnimationClip& v, FieldWriteContext& ctx);
};

}  // namespace lc
