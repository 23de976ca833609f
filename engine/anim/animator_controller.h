#pragma once
// An animator controller: the parameters, layers, states and transitions an Animator runs.
// Content data, loaded from content/animators/<name>.json:
//
//   {"parameters": [{"name": "IsDodging", "type": "Bool", "default": false}, ...],
//    "layers": [{"name": "Traversal", "weight": 1, "defaultState": "Idle",
//                "states": [{"name": "Rolling", "length": 0.9, "speed": 1, "loop": false,
//                            "behaviours": ["RollingFinished"]}, ...],
//                "transitions": [{"from": "Idle" | "Any", "to": "Rolling",
//                                 "conditions": [{"parameter": "IsDodging", "mode": "If"}],
//                                 "exitTime": 0.9, "duration": 0.1,
//                                 "canTransitionToSelf": false}, ...]}]}
//
// A controller may also pose the animated object's children ("bones"): "clips" lists pose clips
// in the record format of animation_clip.h (localPosition and localRotation tracks, by child
// path, and events that send a message to the animated object as the state's clip passes
// them), and a state names what it plays as its "motion":
//
//   "clips": [{"name": "Walk", "length": 1, "loop": true, "tracks": [...], "events": [...]}],
//   ... {"name": "Walk", "length": 1, "loop": true, "motion": "Walk"}
//   ... {"name": "Move", "length": 1, "loop": true, "speedParameter": "Speed",
//        "motion": {"blend": "Speed", "clips": [{"clip": "Walk", "threshold": 1.5},
//                                                {"clip": "Run", "threshold": 4.5}]}}
//
// A clip is stretched over its state's length (sampled at the state's normalized time), so a
// state's "length" and "speed" set its pace. A blend mixes the two clips whose thresholds
// bracket the Float parameter, all at the same phase; "speedParameter" multiplies the state's
// speed by a Float parameter (a walk cycle that keeps pace with the ground speed).
//
// A layer's "blending" is "Override" (the default: its clips replace the bones they key) or
// "Additive" (a clip's offset from the rest pose is laid over the pose below, scaled by the
// layer's weight): a reaction played over whatever the body is doing.
//
// Parameter types: Float, Int, Bool, Trigger. Condition modes: If / IfNot (Bool, Trigger),
// Greater / Less (Float, Int, against "threshold"), Equals / NotEqual (Int). A state's length
// is in seconds at speed 1; "defaultState" is the first state when left out; "exitTime" is in
// normalized time of the source state; "duration" is a cross-fade in seconds.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace lc {

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameterValue {
  float f = 0;
  int i = 0;
  bool b = false;
};

struct AnimatorParameterDef {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  AnimatorParameterValue defaultValue;
};

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int to = 0;  // state index in the layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;                // normalized time of the source state
  float duration = 0;                // seconds of cross-fade
  bool canTransitionToSelf = false;  // Any-state transitions only
};

// One keyed property of one bone, ready to sample: rotations as quaternions.
struct AnimatorPoseTrack {
  int bone = 0;  // into AnimatorController::bones()
  bool rotation = false;
  std::vector<float> times;
  std::vector<Vec3> positions;  // when !rotation
  std::vector<Quat> rotations;  // when rotation
};

struct AnimatorPoseClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimatorPoseTrack> tracks;
  std::vector<AnimationEvent> events;  // by time
};

struct AnimatorMotionClip {
  int clip = 0;  // into AnimatorController::clips()
  float threshold = 0;
};

struct AnimatorStateDef {
  std::string name;
  float length = 1;  // seconds at speed 1
  float speed = 1;
  bool loop = false;
  // What the state poses: nothing, one clip, or a blend by `blendParameter` (by threshold).
  std::vector<AnimatorMotionClip> motion;
  int blendParameter = -1;
  int speedParameter = -1;              // a Float parameter that multiplies `speed`; -1: none
  std::vector<std::string> behaviours;  // StateBehaviour type names
  std::vector<AnimatorTransition> transitions;  // from this state, in file order
};

struct AnimatorLayerDef {
  std::string name;
  float weight = 1;
  // Additive: the layer's clips turn and move bones away from their rest pose on top of the
  // layers under it, instead of replacing what those layers posed.
  bool additive = false;
  int defaultState = 0;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> anyTransitions;  // checked before the current state's own
  int FindState(std::string_view name) const;      // -1 when none
};

class AnimatorController final : public Asset {
 public:
  static constexpr const char* kAssetKind = "animator";

  // Null with `error` naming the file and the place in it ("layers[0].states[1].length: ...").
  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& root,
                                                         std::string name,
                                                         const std::string& fileName,
                                                         std::string& error);
  static std::shared_ptr<const AnimatorController> ParseText(const std::string& text,
                                                             std::string name,
                                                             const std::string& fileName,
                                                             std::string& error);
  static std::shared_ptr<const AnimatorController> LoadFile(const std::filesystem::path& file,
                                                            std::string name, std::string& error);
  // content/animators/<name>.json under `contentRoot`.
  static std::filesystem::path PathIn(const std::filesystem::path& contentRoot,
                                      std::string_view name);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameterDef>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayerDef>& layers() const { return layers_; }
  int FindParameter(std::string_view name) const;  // -1 when none
  // Pose clips and the child paths they key (the bones), each path once.
  const std::vector<AnimatorPoseClip>& clips() const { return clips_; }
  const std::vector<std::string>& bones() const { return bones_; }
  int FindClip(std::string_view name) const;  // -1 when none

 private:
  friend class ControllerReader;
  std::string name_;
  std::vector<AnimatorParameterDef> parameters_;
  std::vector<AnimatorLayerDef> layers_;
  std::vector<AnimatorPoseClip> clips_;
  std::vector<std::string> bones_;
};

// Loads content/animators/<name>.json under `contentRoot`; RegisterAnimComponents() hands it to
// the content table for "animator" assets. The name must be a plain file name.
std::shared_ptr<const Asset> LoadAnimatorAsset(const std::filesystem::path& contentRoot,
                                               std::string_view name, std::string& error);

}  // namespace lc
