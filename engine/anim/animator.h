#pragma once
// Runs an animator controller on a scene object: parameters set by the game, one state machine
// per layer whose states have a length and a normalized time, transitions on conditions and
// exit times, and the state behaviours hung on the states. There is no skeleton here: what an
// animator gives the game is its states, their timing and their callbacks.
//
// The AnimationSystem steps every enabled animator in OnAnimate (frame stage 6), in creation
// order, by the scaled frame time (or unscaled, see `updateMode`) times `speed`. Within a step
// each layer, in order: a pending Play() is applied; the running state (and the state faded to)
// advances; then, when no fade is under way, the Any-state transitions and then the current
// state's own are checked in file order, and the first whose conditions all hold (and whose
// exit time has come) is taken, consuming the triggers it tested. Exit time: reached once the
// source state's normalized time is at least the exit time; in a looping state with an exit
// time below 1, reached each loop in the step that crosses it.
//
// Disabling the animator (or deactivating its object) resets it to the default states and the
// parameters' defaults when it is next enabled, unless `keepStateOnDisable` is set.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_state_info.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace lc {

class StateBehaviour;

enum class AnimatorUpdateMode : std::uint8_t { Normal, UnscaledTime };
template <>
struct EnumNames<AnimatorUpdateMode> {
  static constexpr std::array<std::string_view, 2> names{"Normal", "UnscaledTime"};
};

class Animator final : public Behaviour {
 public:
  Animator();
  ~Animator() override;
  static void Reflect(TypeBuilder<Animator>& t);

  // Designer fields.
  AssetRef<AnimatorController> controller;  // content/animators/<name>.json
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable = false;

  // Binds a controller made in code (tests, tools); null unbinds.
  void SetController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* boundController() const { return bound_.get(); }

  // Parameters. An unknown name or the wrong type is logged once per name and ignored.
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;

  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view layerName) const;  // -1 when none
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);  // clamped to 0..1
  // The state a layer is in (during a fade, the one faded from).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // During a fade, the state faded to; an empty info otherwise.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // Jumps to a state at the next step (cancelling any fade), at a normalized time. Layer -1:
  // the first layer that has the state. An unknown state is logged and ignored.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);

  // One step of `dt` seconds (before `speed`), bones posed: StepStates, SamplePose and
  // WritePose in one go. The AnimationSystem runs the three as passes over all its animators.
  void Advance(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  // On the frame's thread: the state machines step, with their callbacks and clip events; what
  // the pose is sampled from is kept. True when there are bones to pose.
  bool StepStates(float dt);
  // On any thread: the pose sampled and blended from what StepStates kept, into this animator's
  // own buffers only (nothing else is read but the controller and the rest pose).
  void SamplePose();
  // The sampled pose written to the bones' transforms: on the frame's thread, or on the thread
  // that sampled it when `writesAlone_`.
  void WritePose();

  struct BonePose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
  };
  struct Layer {
    int state = 0;
    float seconds = 0;  // time in the state, after speeds
    int next = -1;      // the state faded to, -1 when no fade runs
    float nextSeconds = 0;
    float fadeElapsed = 0;
    float fadeDuration = 0;
    float weight = 1;
    int pendingPlay = -1;
    float pendingTime = 0;
  };
  enum class Callback { Enter, Update, Exit };
  void Bind();
  void Reset();
  // A Bool read also accepts a Trigger (whether it is set).
  int Param(std::string_view name, AnimatorParameterType type, bool readFlag = false) const;
  void WarnParam(std::string_view name, const char* problem) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  const AnimatorTransition* FindTransition(int layer, float prevTime, float time) const;
  void BeginTransition(int layer, const AnimatorTransition& t);
  // False when a callback rebound the controller (the step then ends).
  bool StepLayer(int layer, float dt);
  bool Notify(Callback which, int layer, int state, float seconds);
  AnimatorStateInfo Info(int layer, int state, float seconds) const;
  float Length(int layer, int state) const;
  float StateSpeed(const AnimatorStateDef& s) const;
  // Posing: the bones found under the object, the state's motion sampled over `out`, the
  // whole pose written, and the events of a state's clip between two of its times.
  void ResolveBones();
  void SampleState(int layer, int state, float seconds, std::vector<BonePose>& out);
  void SampleClip(const AnimatorPoseClip& clip, float time, float weight,
                  std::vector<BonePose>& out);
  int DominantClip(const AnimatorStateDef& s) const;
  bool FireClipEvents(int layer, int state, float fromSeconds, float toSeconds);

  std::shared_ptr<const AnimatorController> bound_;
  std::vector<AnimatorParameterValue> params_;
  std::vector<Layer> layers_;
  // Per layer, per state: the behaviours made for this animator.
  std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>> behaviours_;
  mutable std::vector<std::string> warned_;
  std::vector<Ref<GameObject>> bones_;  // per controller bone; empty Ref when missing
  std::vector<BonePose> rest_, pose_, from_, to_;
  // The layers and parameters as the step left them: a later animator's callbacks may change
  // them before the pose is sampled, which must not change the pose.
  std::vector<Layer> posedLayers_;
  std::vector<AnimatorParameterValue> posedParams_;
  unsigned posedGeneration_ = 0;  // the binding they belong to
  bool posed_ = false;            // pose_ holds a pose not yet written
  // No other animator on this object or above it, so no other animator's bones are among this
  // one's or above them: its writes (and the invalidation of what hangs below its bones) touch
  // nothing another animator writes in the same pass. One beneath another writes afterwards on
  // the frame's thread; the one above only marks its transforms stale, so the result is the same.
  bool writesAlone_ = false;
  struct BoneWrite {
    GameObject* bone = nullptr;  // null: nothing to write
    bool position = false;
    bool rotation = false;
  };
  std::vector<BoneWrite> writes_;  // per bone, found with the pose
  bool bonesResolved_ = false;
  unsigned bindGeneration_ = 0;
  bool entered_ = false;  // default states entered
  bool resetOnEnable_ = false;
};

}  // namespace lc
