#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace lc {

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller, "content/animators/<name>.json");
  t.Field("speed", &Animator::speed, "playback rate, 1 = normal");
  t.Field("updateMode", &Animator::updateMode, "Normal (scaled time) or UnscaledTime");
  t.Field("keepStateOnDisable", &Animator::keepStateOnDisable,
          "keep states and parameters when disabled");
}

// Binds even when `c` is already in use, which restarts it with default parameters. Null leaves
// the animator without layers or parameters.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  controller.name = c ? c->name() : std::string();
  controller.asset = std::move(c);
  Bind();
}

void Animator::Bind() {
  ++bindGeneration_;
  bound_ = controller.asset;
  bonesResolved_ = false;
  behaviours_.clear();
  if (bound_) {
    const auto& defs = bound_->layers();
    behaviours_.resize(defs.size());
    for (std::size_t l = 0; l < defs.size(); ++l) {
      behaviours_[l].resize(defs[l].states.size());
      for (std::size_t s = 0; s < defs[l].states.size(); ++s)
        for (const std::string& type : defs[l].states[s].behaviours)
          if (auto b = StateBehaviourRegistry::Instance().Create(type))
            behaviours_[l][s].push_back(std::move(b));
    }
  }
  if (bound_) {
    posedLayers_.reserve(bound_->layers().size());
    posedParams_.reserve(bound_->parameters().size());
  }
  Reset();
}

// No Exit is sent for the states left here. Clearing entered_ makes the next Advance send Enter
// for the start states. params_ and layers_ must keep the controller's order, since they share its
// indices.
void Animator::Reset() {
  params_.clear();
  layers_.clear();
  entered_ = false;
  if (!bound_) return;
  for (const AnimatorParameterDef& p : bound_->parameters()) params_.push_back(p.defaultValue);
  for (const AnimatorLayerDef& d : bound_->layers()) {
    Layer l;
    l.state = d.defaultState;
    l.weight = d.weight;
    layers_.push_back(l);
  }
}

void Animator::Awake() {
  if (controller.asset != bound_) Bind();
  // The bones are found while the object is built (a pool makes its copies when the level
  // loads), not at the first step of a copy handed out during play.
  if (bound_ && !bound_->clips().empty()) ResolveBones();
}

void Animator::OnEnable() {
  // The reset waits until here, so the state can still be read while disabled; parameters set and
  // Play calls made in that time are dropped by it.
  if (resetOnEnable_) {
    resetOnEnable_ = false;
    Reset();
  }
  if (AnimationSystem* s = AnimationSystem::CurrentOrNull()) s->Add(*this);
}

void Animator::OnDisable() {
  if (!keepStateOnDisable) resetOnEnable_ = true;
  if (AnimationSystem* s = AnimationSystem::CurrentOrNull()) s->Remove(*this);
}

// ---------------------------------------------------------------- parameters

void Animator::WarnParam(std::string_view name, const char* problem) const {
  // One warning per name, whatever the problem, so that a call made each frame does not flood the
  // log.
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.emplace_back(name);
  log::Warn("Animator on {}: parameter \"{}\" {}", gameObject().Path(), name, problem);
}

// Gives the parameter's index, or -1 if it is absent or of another type. Without a controller it
// gives -1 with no warning. readFlag lets GetBool read a trigger, while SetBool on a trigger is
// refused.
int Animator::Param(std::string_view name, AnimatorParameterType type, bool readFlag) const {
  if (!bound_) return -1;
  const int i = bound_->FindParameter(name);
  if (i < 0) {
    WarnParam(name, "does not exist");
    return -1;
  }
  const AnimatorParameterType actual = bound_->parameters()[static_cast<std::size_t>(i)].type;
  const bool flagRead =
      readFlag && type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger;
  if (actual != type && !flagRead) {
    WarnParam(name, "has another type");
    return -1;
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, AnimatorParameterType::Bool); i >= 0)
    params_[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(name, AnimatorParameterType::Float); i >= 0)
    params_[static_cast<std::size_t>(i)].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Param(name, AnimatorParameterType::Int); i >= 0)
    params_[static_cast<std::size_t>(i)].i = value;
}
// The flag stays set until a transition that names it begins, ResetTrigger clears it or the
// animator is reset.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0)
    params_[static_cast<std::size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0)
    params_[static_cast<std::size_t>(i)].b = false;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = Param(name, AnimatorParameterType::Bool, /*readFlag=*/true);
  return i >= 0 && params_[static_cast<std::size_t>(i)].b;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Param(name, AnimatorParameterType::Float);
  return i >= 0 ? params_[static_cast<std::size_t>(i)].f : 0.f;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = Param(name, AnimatorParameterType::Int);
  return i >= 0 ? params_[static_cast<std::size_t>(i)].i : 0;
}

// ---------------------------------------------------------------- layers and states

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!bound_) return -1;
  const auto& defs = bound_->layers();
  for (std::size_t i = 0; i < defs.size(); ++i)
    if (defs[i].name == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[static_cast<std::size_t>(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) return;
  // NaN differs from itself and becomes 0; clamp alone would let it through.
  layers_[static_cast<std::size_t>(layer)].weight =
      std::clamp(weight == weight ? weight : 0.f, 0.f, 1.f);
}

float Animator::Length(int layer, int state) const {
  return bound_->layers()[static_cast<std::size_t>(layer)]
      .states[static_cast<std::size_t>(state)]
      .length;
}

AnimatorStateInfo Animator::Info(int layer, int state, float seconds) const {
  const AnimatorLayerDef& d = bound_->layers()[static_cast<std::size_t>(layer)];
  const AnimatorStateDef& s = d.states[static_cast<std::size_t>(state)];
  AnimatorStateInfo info;
  info.layerName = d.name;
  info.name = s.name;
  info.length = s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  // Counts whole passes too: 3 seconds into a state of length 2 gives 1.5.
  info.normalizedTime = seconds / s.length;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  return Info(layer, l.state, l.seconds);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  return l.next < 0 ? AnimatorStateInfo{} : Info(layer, l.next, l.nextSeconds);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// Only queues the jump for the next step; a second call for the same layer before then replaces
// the first. A negative `layer` takes the first layer that has such a state.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!bound_) {
    log::Warn("Animator on {}: Play(\"{}\") without a controller", gameObject().Path(), stateName);
    return;
  }
  const auto& defs = bound_->layers();
  int found = -1;
  for (int l = 0; l < layerCount() && found < 0; ++l) {
    if (layer >= 0 && l != layer) continue;
    if (int s = defs[static_cast<std::size_t>(l)].FindState(stateName); s >= 0) {
      layer = l;
      found = s;
    }
  }
  if (found < 0) {
    log::Warn("Animator on {}: no state \"{}\" to play{}", gameObject().Path(), stateName,
              layer >= 0 ? fmt::format(" in layer {}", layer) : std::string());
    return;
  }
  Layer& l = layers_[static_cast<std::size_t>(layer)];
  l.pendingPlay = found;
  l.pendingTime = normalizedTime;
}

// ---------------------------------------------------------------- stepping

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const AnimatorParameterValue& v = params_[static_cast<std::size_t>(c.parameter)];
    const bool isInt = bound_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
                       AnimatorParameterType::Int;
    const float value = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = value > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = value < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = v.i == static_cast<int>(c.threshold);
        break;
      case AnimatorConditionMode::NotEqual:
        ok = v.i != static_cast<int>(c.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

const AnimatorTransition* Animator::FindTransition(int layer, float prev, float now) const {
  const AnimatorLayerDef& d = bound_->layers()[static_cast<std::size_t>(layer)];
  const int state = layers_[static_cast<std::size_t>(layer)].state;
  const bool loop = d.states[static_cast<std::size_t>(state)].loop;
  auto exitReached = [&](const AnimatorTransition& t) {
    if (!t.hasExitTime) return true;
    // True only in a step that crosses the exit point. With exitTime 0.25, going from 0.875 to
    // 1.375 gives floor(1.125) = 1 against floor(0.625) = 0; from 1.375 to 1.5 both give 1. The
    // plain test below instead stays true once the time is reached, so the conditions may be met
    // later.
    if (loop && t.exitTime < 1) return std::floor(now - t.exitTime) > std::floor(prev - t.exitTime);
    return now >= t.exitTime;
  };
  // Any-state transitions go before the state's own and the first that holds wins, so their order
  // in the controller is their priority.
  for (const AnimatorTransition& t : d.anyTransitions) {
    if (t.to == state && !t.canTransitionToSelf) continue;
    if (exitReached(t) && ConditionsHold(t)) return &t;
  }
  for (const AnimatorTransition& t : d.states[static_cast<std::size_t>(state)].transitions)
    if (exitReached(t) && ConditionsHold(t)) return &t;
  return nullptr;
}

// Returns false if a callback rebound the controller; the caller must then leave at once, since
// its indices and definitions belong to the old one.
bool Animator::Notify(Callback which, int layer, int state, float seconds) {
  auto& list = behaviours_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
  if (list.empty()) return true;
  const unsigned generation = bindGeneration_;
  const AnimatorStateInfo info = Info(layer, state, seconds);
  for (std::size_t i = 0; i < list.size(); ++i) {
    StateBehaviour& b = *list[i];
    switch (which) {
      case Callback::Enter:
        b.OnStateEnter(*this, info, layer);
        break;
      case Callback::Update:
        b.OnStateUpdate(*this, info, layer);
        break;
      case Callback::Exit:
        b.OnStateExit(*this, info, layer);
        break;
    }
    if (generation != bindGeneration_) return false;  // a callback rebound the controller
  }
  return true;
}

// Triggers are used up only by the transition taken; one that failed its conditions leaves them
// set.
void Animator::BeginTransition(int layer, const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (bound_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
        AnimatorParameterType::Trigger)
      params_[static_cast<std::size_t>(c.parameter)].b = false;
  Layer& l = layers_[static_cast<std::size_t>(layer)];
  if (t.duration <= 0) {
    // An instant cut. The layer already shows the new state when Exit runs, so the old state and
    // its time are saved for the callback.
    const int from = l.state;
    const float fromSeconds = l.seconds;
    l.state = t.to;
    l.seconds = 0;
    if (Notify(Callback::Exit, layer, from, fromSeconds)) Notify(Callback::Enter, layer, t.to, 0);
    return;
  }
  // A fade. The target gets Enter now, while the old state stays current and gets its Exit when
  // StepLayer ends the fade.
  l.next = t.to;
  l.nextSeconds = 0;
  l.fadeElapsed = 0;
  l.fadeDuration = t.duration;
  Notify(Callback::Enter, layer, t.to, 0);
}

bool Animator::StepLayer(int layer, float dt) {
  const AnimatorLayerDef& d = bound_->layers()[static_cast<std::size_t>(layer)];
  auto stateSpeed = [&](int s) { return StateSpeed(d.states[static_cast<std::size_t>(s)]); };
  // `layers_` is not resized by callbacks unless they rebind, which ends the step: hold the
  // index, not a reference, across callbacks all the same.
  auto L = [&]() -> Layer& { return layers_[static_cast<std::size_t>(layer)]; };

  // 1. A requested jump.
  if (L().pendingPlay >= 0) {
    const int to = L().pendingPlay;
    const float at = L().pendingTime;
    L().pendingPlay = -1;
    if (const int faded = L().next; faded >= 0) {
      L().next = -1;
      if (!Notify(Callback::Exit, layer, faded, L().nextSeconds)) return false;
    }
    const int from = L().state;
    const float fromSeconds = L().seconds;
    L().state = to;
    L().seconds = at * Length(layer, to);
    if (!Notify(Callback::Exit, layer, from, fromSeconds)) return false;
    if (!Notify(Callback::Enter, layer, to, L().seconds)) return false;
  }

  // 2. A fade runs to its end; no transitions are checked meanwhile.
  if (L().next >= 0) {
    const float before = L().seconds;
    L().seconds += dt * stateSpeed(L().state);
    if (!FireClipEvents(layer, L().state, before, L().seconds)) return false;
    L().nextSeconds += dt * stateSpeed(L().next);
    L().fadeElapsed += dt;
    if (!Notify(Callback::Update, layer, L().state, L().seconds)) return false;
    if (L().next >= 0 && !Notify(Callback::Update, layer, L().next, L().nextSeconds)) return false;
    if (L().next >= 0 && L().fadeElapsed >= L().fadeDuration) {
      const int from = L().state;
      const float fromSeconds = L().seconds;
      L().state = L().next;
      L().seconds = L().nextSeconds;
      L().next = -1;
      return Notify(Callback::Exit, layer, from, fromSeconds);
    }
    return true;
  }

  // 3. The state advances, then the first transition that holds is taken.
  const float length = Length(layer, L().state);
  const float prev = L().seconds / length;
  L().seconds += dt * stateSpeed(L().state);
  if (!FireClipEvents(layer, L().state, prev * length, L().seconds)) return false;
  if (!Notify(Callback::Update, layer, L().state, L().seconds)) return false;
  if (L().next >= 0 || L().pendingPlay >= 0) return true;  // a callback already moved on
  if (const AnimatorTransition* t = FindTransition(layer, prev, L().seconds / length))
    BeginTransition(layer, *t);
  return true;
}

void Animator::Advance(float dt) {
  if (!StepStates(dt)) return;
  SamplePose();
  WritePose();
}

bool Animator::StepStates(float dt) {
  if (controller.asset && controller.asset != bound_) Bind();
  if (!bound_) return false;
  const unsigned generation = bindGeneration_;
  if (!entered_) {
    entered_ = true;
    for (int l = 0; l < layerCount(); ++l) {
      Layer& layer = layers_[static_cast<std::size_t>(l)];
      if (layer.pendingPlay >= 0) {  // played before the first step: start there
        layer.state = layer.pendingPlay;
        layer.seconds = layer.pendingTime * Length(l, layer.state);
        layer.pendingPlay = -1;
      }
      if (!Notify(Callback::Enter, l, layer.state, layer.seconds)) return false;
    }
  }
  const float scaled = dt * speed;
  for (int l = 0; l < layerCount(); ++l)
    if (!StepLayer(l, scaled) || generation != bindGeneration_) return false;
  if (bound_->clips().empty()) return false;
  if (!bonesResolved_) ResolveBones();
  posedLayers_ = layers_;  // both sized when bound: no allocation
  posedParams_ = params_;
  posedGeneration_ = bindGeneration_;
  posed_ = false;
  const Transform* parent = transform().parent();
  writesAlone_ = GetComponent<Animator>() == this &&
                 !(parent && parent->gameObject().GetComponentInParent<Animator>());
  return true;
}

float Animator::StateSpeed(const AnimatorStateDef& s) const {
  if (s.speedParameter < 0) return s.speed;
  return s.speed * std::max(0.f, params_[static_cast<std::size_t>(s.speedParameter)].f);
}

// ---------------------------------------------------------------- posing

void Animator::ResolveBones() {
  bonesResolved_ = true;
  const auto& paths = bound_->bones();
  bones_.assign(paths.size(), Ref<GameObject>());
  rest_.assign(paths.size(), BonePose{});
  pose_ = from_ = to_ = rest_;
  writes_.assign(paths.size(), BoneWrite{});
  for (std::size_t i = 0; i < paths.size(); ++i) {
    Transform* t = transform().Find(paths[i]);
    if (!t) {
      log::Warn("Animator on {}: controller \"{}\" poses \"{}\", which is not a child",
                gameObject().Path(), bound_->name(), paths[i]);
      continue;
    }
    bones_[i] = Ref<GameObject>(&t->gameObject());
    rest_[i] = {t->localPosition(), t->localRotation()};
  }
}

void Animator::SampleClip(const AnimatorPoseClip& clip, float time, float weight,
                          std::vector<BonePose>& out) {
  for (const AnimatorPoseTrack& track : clip.tracks) {
    const auto& times = track.times;
    std::size_t k = 0;  // last key at or before `time`
    while (k + 1 < times.size() && times[k + 1] <= time) ++k;
    const std::size_t n = k + 1 < times.size() ? k + 1 : k;
    const float span = times[n] - times[k];
    const float u = span > 0 && time > times[k] ? Clamp01((time - times[k]) / span) : 0.f;
    BonePose& bone = out[static_cast<std::size_t>(track.bone)];
    if (track.rotation) {
      const Quat q = glm::slerp(track.rotations[k], track.rotations[n], u);
      bone.rotation = weight >= 1 ? q : glm::slerp(bone.rotation, q, weight);
    } else {
      const Vec3 p = glm::mix(track.positions[k], track.positions[n], u);
      bone.position = weight >= 1 ? p : glm::mix(bone.position, p, weight);
    }
  }
}

void Animator::SampleState(int layer, int state, float seconds, std::vector<BonePose>& out) {
  const AnimatorStateDef& s =
      bound_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  if (s.motion.empty()) return;
  const float n = seconds / s.length;
  const float phase = s.loop ? n - std::floor(n) : Clamp01(n);
  const auto& clips = bound_->clips();
  auto sample = [&](const AnimatorMotionClip& m, float weight) {
    const AnimatorPoseClip& c = clips[static_cast<std::size_t>(m.clip)];
    SampleClip(c, phase * c.length, weight, out);
  };
  if (s.motion.size() == 1 || s.blendParameter < 0) {
    sample(s.motion.front(), 1);
    return;
  }
  const float v = posedParams_[static_cast<std::size_t>(s.blendParameter)].f;
  if (!(v > s.motion.front().threshold)) {
    sample(s.motion.front(), 1);
    return;
  }
  for (std::size_t i = 0; i + 1 < s.motion.size(); ++i) {
    const AnimatorMotionClip& a = s.motion[i];
    const AnimatorMotionClip& b = s.motion[i + 1];
    if (v < b.threshold) {
      sample(a, 1);
      sample(b, (v - a.threshold) / (b.threshold - a.threshold));
      return;
    }
  }
  sample(s.motion.back(), 1);
}

void Animator::SamplePose() {
  // A later animator's callback rebound this one after its step: nothing to pose this frame.
  if (posedGeneration_ != bindGeneration_ || !bound_) return;
  std::copy(rest_.begin(), rest_.end(), pose_.begin());
  const auto& defs = bound_->layers();
  for (std::size_t l = 0; l < posedLayers_.size(); ++l) {
    const Layer& layer = posedLayers_[l];
    const auto& states = defs[l].states;
    const bool poses =
        !states[static_cast<std::size_t>(layer.state)].motion.empty() ||
        (layer.next >= 0 && !states[static_cast<std::size_t>(layer.next)].motion.empty());
    if (layer.weight <= 0 || !poses) continue;
    // An additive layer samples over the rest pose, so a bone its clip leaves alone (or a state
    // without motion, faded from or to) adds nothing.
    const bool additive = defs[l].additive;
    const std::vector<BonePose>& base = additive ? rest_ : pose_;
    std::copy(base.begin(), base.end(), from_.begin());
    SampleState(static_cast<int>(l), layer.state, layer.seconds, from_);
    if (layer.next >= 0) {
      std::copy(base.begin(), base.end(), to_.begin());
      SampleState(static_cast<int>(l), layer.next, layer.nextSeconds, to_);
      const float f =
          layer.fadeDuration > 0 ? Clamp01(layer.fadeElapsed / layer.fadeDuration) : 1.f;
      for (std::size_t b = 0; b < from_.size(); ++b) {
        from_[b].position = glm::mix(from_[b].position, to_[b].position, f);
        from_[b].rotation = glm::slerp(from_[b].rotation, to_[b].rotation, f);
      }
    }
    if (additive) {
      for (std::size_t b = 0; b < pose_.size(); ++b) {
        const Quat turn = glm::inverse(rest_[b].rotation) * from_[b].rotation;
        pose_[b].rotation = pose_[b].rotation * glm::slerp(Quat(1, 0, 0, 0), turn, layer.weight);
        pose_[b].position += (from_[b].position - rest_[b].position) * layer.weight;
      }
      continue;
    }
    if (layer.weight >= 1) {
      pose_.swap(from_);  // the layer's pose replaces the pose below; from_ is refilled next
      continue;
    }
    for (std::size_t b = 0; b < pose_.size(); ++b) {
      pose_[b].position = glm::mix(pose_[b].position, from_[b].position, layer.weight);
      pose_[b].rotation = glm::slerp(pose_[b].rotation, from_[b].rotation, layer.weight);
    }
  }
  // Which bones move is found here too, so the frame's thread only writes: a transform keeps its
  // rotation normalized, and one that would be set to what it holds is left alone (unmoved
  // children keep their world matrices).
  for (std::size_t b = 0; b < bones_.size(); ++b) {
    GameObject* bone = bones_[b].Get();
    BoneWrite& w = writes_[b];
    w = {};
    if (!bone) continue;
    const Transform& t = bone->transform();
    w.position = t.localPosition() != pose_[b].position;
    w.rotation = t.localRotation() != glm::normalize(pose_[b].rotation);
    if (w.position || w.rotation) w.bone = bone;
  }
  posed_ = true;
}

void Animator::WritePose() {
  if (!posed_ || posedGeneration_ != bindGeneration_) return;
  posed_ = false;
  for (std::size_t b = 0; b < writes_.size(); ++b) {
    const BoneWrite& w = writes_[b];
    if (!w.bone) continue;
    Transform& t = w.bone->transform();
    if (w.position) t.SetLocalPosition(pose_[b].position);
    if (w.rotation) t.SetLocalRotation(pose_[b].rotation);
  }
}

int Animator::DominantClip(const AnimatorStateDef& s) const {
  if (s.motion.empty()) return -1;
  if (s.motion.size() == 1 || s.blendParameter < 0) return s.motion.front().clip;
  const float v = params_[static_cast<std::size_t>(s.blendParameter)].f;
  std::size_t best = 0;
  for (std::size_t i = 1; i < s.motion.size(); ++i)
    if (std::abs(v - s.motion[i].threshold) < std::abs(v - s.motion[best].threshold)) best = i;
  return s.motion[best].clip;
}

bool Animator::FireClipEvents(int layer, int state, float fromSeconds, float toSeconds) {
  if (layers_[static_cast<std::size_t>(layer)].weight <= 0 || !(toSeconds > fromSeconds))
    return true;
  const AnimatorStateDef& s =
      bound_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  const int clipIndex = DominantClip(s);
  if (clipIndex < 0) return true;
  const AnimatorPoseClip& clip = bound_->clips()[static_cast<std::size_t>(clipIndex)];
  if (clip.events.empty()) return true;
  const unsigned generation = bindGeneration_;
  float from = fromSeconds / s.length;
  float to = toSeconds / s.length;
  if (!s.loop) {
    from = std::min(from, 1.f);
    to = std::min(to, 1.f);
  }
  // Phases of the clip passed in this step: at most two whole loops in one long step.
  const float firstPass = std::floor(from);
  const float lastPass = std::min(std::floor(to), firstPass + 2);
  for (float pass = firstPass; pass <= lastPass; ++pass) {
    const float lo = from - pass;
    const float hi = std::min(to - pass, 1.f);
    for (const AnimationEvent& e : clip.events) {
      const float at = e.time / clip.length;
      if (at > hi) break;
      if (at > lo) {
        gameObject().SendMessage(e.message);
        if (generation != bindGeneration_) return false;
      }
    }
  }
  return true;
}

}  // namespace lc
