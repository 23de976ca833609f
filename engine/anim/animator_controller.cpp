#include "engine/anim/animator_controller.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/state_behaviour.h"
#include "engine/core/json_text.h"

namespace lc {

// The returned position is what transitions and defaultState store, so the order of states must
// not change once they are resolved. A linear search; the reader refuses duplicate names, so at
// most one state of a loaded layer matches.
int AnimatorLayerDef::FindState(std::string_view n) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindClip(std::string_view n) const {
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == n) return static_cast<int>(i);
  return -1;
}

// Conditions keep this index instead of the name, so parameters_ must keep its order after
// loading. The reader also uses the -1 result to detect a name not taken yet.
int AnimatorController::FindParameter(std::string_view n) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == n) return static_cast<int>(i);
  return -1;
}

// Reads a controller description; every refusal names the place in the file.
class ControllerReader {
 public:
  // Keeps a reference to the file name, not a copy, so the string passed in must outlive the
  // reader.
  explicit ControllerReader(const std::string& file) : file_(file) {}

  std::shared_ptr<const AnimatorController> Read(const Json& root, std::string name,
                                                 std::string& error) {
    // Built as a mutable object so the reader can fill it, then handed out as pointer to const. On
    // failure the half-filled controller is dropped and never reaches the caller.
    auto c = std::make_shared<AnimatorController>();
    c->name_ = std::move(name);
    c_ = c.get();
    if (!ReadRoot(root)) {
      error = error_;
      return nullptr;
    }
    return c;
  }

 private:
  // Returns false in all cases, so a check can record its message and leave with a single return.
  // Callers stop at once on false, hence the text kept is that of the first problem found.
  bool Fail(const std::string& path, const std::string& what) {
    error_ = file_ + ": " + (path.empty() ? "" : path + ": ") + what;
    return false;
  }
  static std::string At(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
  }
  // Together with At this builds the place shown in errors, for example
  // "layers[0].transitions[2].conditions[1].mode". The root has an empty path, so its keys get no
  // leading dot.
  static std::string Key(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
  }

  // Fields outside the allowed list are refused, so a misspelt optional field such as "lenght" is
  // reported instead of silently leaving the default. A new field in the format must be added to
  // the list at its call site.
  bool IsObject(const Json& j, const std::string& path,
                std::initializer_list<const char*> allowed) {
    if (!j.is_object()) return Fail(path, "expected an object, found " + JsonTypeName(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* k : allowed) known = known || it.key() == k;
      if (!known) return Fail(path, "unknown field \"" + it.key() + "\"");
    }
    return true;
  }
  // True means the key is a list or, when optional, absent. Callers must therefore test contains()
  // again before indexing: on a const object, nlohmann's operator[] has undefined behaviour for a
  // missing key.
  bool List(const Json& obj, const char* key, const std::string& path, bool required) {
    if (!obj.contains(key))
      return required ? Fail(path, std::string("missing \"") + key + "\"") : true;
    if (!obj[key].is_array())
      return Fail(Key(path, key), "expected a list, found " + JsonTypeName(obj[key]));
    return true;
  }
  // An absent optional key leaves out as it was. A present but empty text is refused even when
  // optional, so a caller can take an out that is still empty to mean the key was absent.
  bool Text(const Json& obj, const char* key, const std::string& path, std::string& out,
            bool required = true) {
    if (!obj.contains(key))
      return required ? Fail(path, std::string("missing \"") + key + "\"") : true;
    const Json& v = obj[key];
    // The type test must come first, since get<std::string>() throws on a value that is not a
    // string.
    if (!v.is_string() || v.get<std::string>().empty())
      return Fail(Key(path, key), "expected a non-empty text, found " + JsonTypeName(v));
    out = v.get<std::string>();
    return true;
  }
  // An absent optional key leaves out untouched, so the default already in the definition stands.
  // Only a lower bound is checked; a caller with an upper bound tests it afterwards, as ReadLayer
  // does for weight.
  bool Number(const Json& obj, const char* key, const std::string& path, float& out, bool required,
              float min, bool minExclusive) {
    if (!obj.contains(key))
      return required ? Fail(path, std::string("missing \"") + key + "\"") : true;
    const Json& v = obj[key];
    if (!v.is_number()) return Fail(Key(path, key), "expected a number, found " + JsonTypeName(v));
    // The range tests work on the float, not on the number as written. With an exclusive minimum
    // of 0, a length of 1e-50 rounds to 0 as a float and is refused, while the message still
    // quotes the original value.
    const float f = v.get<float>();
    if (!std::isfinite(f) || f < min || (minExclusive && f == min))
      return Fail(Key(path, key),
                  "is " + v.dump() + ", must be " + (minExclusive ? "> " : ">= ") + Fmt(min));
    out = f;
    return true;
  }
  bool Flag(const Json& obj, const char* key, const std::string& path, bool& out) {
    if (!obj.contains(key)) return true;
    if (!obj[key].is_boolean())
      return Fail(Key(path, key), "expected true or false, found " + JsonTypeName(obj[key]));
    out = obj[key].get<bool>();
    return true;
  }
  // Streams the number to get short text: 0 prints as "0", where std::to_string would give
  // "0.000000".
  static std::string Fmt(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
  }

  // Pose clips hold no object references or assets: a context that refuses both.
  class ClipContext final : public FieldReadContext {
   public:
    void ResolveObject(std::string_view, std::function<bool(GameObject&, std::string&)>) override {}
    std::shared_ptr<const Asset> LoadAsset(std::string_view, std::string_view,
                                           std::string& error) override {
      error = "a pose clip refers to no assets";
      return nullptr;
    }
  };

  int Bone(const std::string& path) {
    for (std::size_t i = 0; i < c_->bones_.size(); ++i)
      if (c_->bones_[i] == path) return static_cast<int>(i);
    c_->bones_.push_back(path);
    return static_cast<int>(c_->bones_.size() - 1);
  }

  bool ReadClip(const Json& j, const std::string& path) {
    AnimationClip clip;
    ClipContext ctx;
    std::string err;
    if (!FieldCodec<AnimationClip>::Read(j, clip, ctx, err)) return Fail(path, err);
    if (c_->FindClip(clip.name) >= 0)
      return Fail(Key(path, "name"), "a second clip named \"" + clip.name + "\"");
    AnimatorPoseClip pose;
    pose.name = clip.name;
    pose.length = clip.length;
    pose.loop = clip.loop;
    pose.events = std::move(clip.events);
    for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
      const AnimationTrack& track = clip.tracks[t];
      const std::string tpath = At(Key(path, "tracks"), t);
      if (track.path.empty())
        return Fail(Key(tpath, "path"), "a pose clip keys children, not the animated object");
      if (track.property != AnimationProperty::LocalPosition &&
          track.property != AnimationProperty::LocalRotation)
        return Fail(Key(tpath, "property"), "a pose clip keys localPosition or localRotation");
      AnimatorPoseTrack out;
      out.bone = Bone(track.path);
      out.rotation = track.property == AnimationProperty::LocalRotation;
      for (const AnimationKey& k : track.keys) {
        out.times.push_back(k.time);
        if (out.rotation) {
          out.rotations.push_back(QuatFromEuler(k.value));
        } else {
          out.positions.push_back(k.value);
        }
      }
      pose.tracks.push_back(std::move(out));
    }
    c_->clips_.push_back(std::move(pose));
    return true;
  }

  bool ClipRef(const Json& j, const std::string& path, int& out) {
    if (!j.is_string()) return Fail(path, "expected a clip name, found " + JsonTypeName(j));
    out = c_->FindClip(j.get<std::string>());
    if (out < 0) return Fail(path, "no clip named \"" + j.get<std::string>() + "\"");
    return true;
  }

  bool FloatParameter(const Json& obj, const char* key, const std::string& path, int& out) {
    std::string name;
    if (!Text(obj, key, path, name, false)) return false;
    if (name.empty()) return true;
    out = c_->FindParameter(name);
    if (out < 0 ||
        c_->parameters_[static_cast<std::size_t>(out)].type != AnimatorParameterType::Float)
      return Fail(Key(path, key), "no Float parameter named \"" + name + "\"");
    return true;
  }

  bool ReadMotion(const Json& j, const std::string& path, AnimatorStateDef& s) {
    if (j.is_string()) {
      AnimatorMotionClip m;
      if (!ClipRef(j, path, m.clip)) return false;
      s.motion.push_back(m);
      return true;
    }
    if (!IsObject(j, path, {"blend", "clips"}) || !List(j, "clips", path, true)) return false;
    if (!j.contains("blend")) return Fail(path, "missing \"blend\"");
    if (!FloatParameter(j, "blend", path, s.blendParameter)) return false;
    const Json& list = j["clips"];
    if (list.size() < 2) return Fail(Key(path, "clips"), "a blend needs at least two clips");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string cpath = At(Key(path, "clips"), i);
      if (!IsObject(list[i], cpath, {"clip", "threshold"})) return false;
      AnimatorMotionClip m;
      if (!list[i].contains("clip")) return Fail(cpath, "missing \"clip\"");
      if (!ClipRef(list[i]["clip"], Key(cpath, "clip"), m.clip) ||
          !Number(list[i], "threshold", cpath, m.threshold, true, -1e9f, false))
        return false;
      if (!s.motion.empty() && !(m.threshold > s.motion.back().threshold))
        return Fail(Key(cpath, "threshold"), "thresholds must rise along the list");
      s.motion.push_back(m);
    }
    return true;
  }

  bool ReadRoot(const Json& root) {
    if (!IsObject(root, "", {"parameters", "clips", "layers"})) return false;
    if (!List(root, "parameters", "", false) || !List(root, "clips", "", false) ||
        !List(root, "layers", "", true))
      return false;
    if (root.contains("clips")) {
      const Json& list = root["clips"];
      for (std::size_t i = 0; i < list.size(); ++i)
        if (!ReadClip(list[i], At("clips", i))) return false;
    }
    if (root.contains("parameters")) {
      const Json& list = root["parameters"];
      for (std::size_t i = 0; i < list.size(); ++i)
        if (!ReadParameter(list[i], At("parameters", i))) return false;
    }
    const Json& layers = root["layers"];
    if (layers.empty()) return Fail("layers", "a controller needs at least one layer");
    for (std::size_t i = 0; i < layers.size(); ++i)
      if (!ReadLayer(layers[i], At("layers", i))) return false;
    return true;
  }

  bool ReadParameter(const Json& j, const std::string& path) {
    if (!IsObject(j, path, {"name", "type", "default"})) return false;
    AnimatorParameterDef p;
    std::string type;
    if (!Text(j, "name", path, p.name) || !Text(j, "type", path, type)) return false;
    // The parameter is appended only at the end of this method, so a match here is always an
    // earlier entry.
    if (c_->FindParameter(p.name) >= 0)
      return Fail(Key(path, "name"), "a second parameter named \"" + p.name + "\"");
    static constexpr std::pair<const char*, AnimatorParameterType> kTypes[] = {
        {"Float", AnimatorParameterType::Float},
        {"Int", AnimatorParameterType::Int},
        {"Bool", AnimatorParameterType::Bool},
        {"Trigger", AnimatorParameterType::Trigger}};
    bool known = false;
    // The comma joins both assignments into the body of the if, so the type is set only on a
    // match.
    for (const auto& [n, t] : kTypes)
      if (type == n) known = true, p.type = t;
    if (!known)
      return Fail(Key(path, "type"), "unknown type \"" + type + "\" (Float, Int, Bool, Trigger)");
    if (j.contains("default")) {
      const Json& d = j["default"];
      const std::string dpath = Key(path, "default");
      switch (p.type) {
        case AnimatorParameterType::Float:
          if (!d.is_number()) return Fail(dpath, "expected a number, found " + JsonTypeName(d));
          p.defaultValue.f = d.get<float>();
          break;
        case AnimatorParameterType::Int:
          // Tests how the number is written: 3 passes, while 3.0 is a floating-point value in JSON
          // terms and is refused.
          if (!d.is_number_integer())
            return Fail(dpath, "expected a whole number, found " + JsonTypeName(d));
          p.defaultValue.i = d.get<int>();
          break;
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
          if (!d.is_boolean())
            return Fail(dpath, "expected true or false, found " + JsonTypeName(d));
          p.defaultValue.b = d.get<bool>();
          break;
      }
    }
    c_->parameters_.push_back(std::move(p));
    return true;
  }

  bool ReadLayer(const Json& j, const std::string& path) {
    if (!IsObject(j, path, {"name", "weight", "blending", "defaultState", "states", "transitions"}))
      return false;
    AnimatorLayerDef layer;
    if (!Text(j, "name", path, layer.name)) return false;
    for (const AnimatorLayerDef& other : c_->layers_)
      if (other.name == layer.name)
        return Fail(Key(path, "name"), "a second layer named \"" + layer.name + "\"");
    if (!Number(j, "weight", path, layer.weight, false, 0, false)) return false;
    if (layer.weight > 1) return Fail(Key(path, "weight"), "must be at most 1");
    std::string blending;
    if (!Text(j, "blending", path, blending, false)) return false;
    if (blending == "Additive")
      layer.additive = true;
    else if (!blending.empty() && blending != "Override")
      return Fail(Key(path, "blending"), "must be \"Override\" or \"Additive\"");
    if (!List(j, "states", path, true) || !List(j, "transitions", path, false)) return false;
    const Json& states = j["states"];
    if (states.empty()) return Fail(Key(path, "states"), "a layer needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i)
      if (!ReadState(states[i], At(Key(path, "states"), i), layer)) return false;
    std::string def;
    if (!Text(j, "defaultState", path, def, false)) return false;
    if (!def.empty()) {
      layer.defaultState = layer.FindState(def);
      if (layer.defaultState < 0)
        return Fail(Key(path, "defaultState"), "no state named \"" + def + "\" in this layer");
    }
    if (j.contains("transitions")) {
      const Json& list = j["transitions"];
      for (std::size_t i = 0; i < list.size(); ++i)
        if (!ReadTransition(list[i], At(Key(path, "transitions"), i), layer)) return false;
    }
    c_->layers_.push_back(std::move(layer));
    return true;
  }

  bool ReadState(const Json& j, const std::string& path, AnimatorLayerDef& layer) {
    if (!IsObject(j, path,
                  {"name", "length", "speed", "loop", "behaviours", "motion", "speedParameter"}))
      return false;
    AnimatorStateDef s;
    if (!Text(j, "name", path, s.name)) return false;
    if (s.name == "Any") return Fail(Key(path, "name"), "\"Any\" names the any-state");
    if (layer.FindState(s.name) >= 0)
      return Fail(Key(path, "name"), "a second state named \"" + s.name + "\" in this layer");
    if (!Number(j, "length", path, s.length, true, 0, true) ||
        !Number(j, "speed", path, s.speed, false, 0, false) || !Flag(j, "loop", path, s.loop) ||
        !List(j, "behaviours", path, false) ||
        !FloatParameter(j, "speedParameter", path, s.speedParameter))
      return false;
    if (j.contains("motion") && !ReadMotion(j["motion"], Key(path, "motion"), s)) return false;
    if (j.contains("behaviours")) {
      const Json& list = j["behaviours"];
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string bpath = At(Key(path, "behaviours"), i);
        if (!list[i].is_string())
          return Fail(bpath,
                      "expected a state behaviour type name, found " + JsonTypeName(list[i]));
        const std::string type = list[i].get<std::string>();
        if (!StateBehaviourRegistry::Instance().Has(type))
          return Fail(bpath, "unknown state behaviour \"" + type + "\" (not registered)");
        s.behaviours.push_back(type);
      }
    }
    layer.states.push_back(std::move(s));
    return true;
  }

  bool ReadTransition(const Json& j, const std::string& path, AnimatorLayerDef& layer) {
    if (!IsObject(j, path,
                  {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"}))
      return false;
    std::string from, to;
    if (!Text(j, "from", path, from) || !Text(j, "to", path, to)) return false;
    // Here -1 stands both for the any-state and for a name not found, so the next test compares
    // the name as well. After it, a negative index can only mean the any-state.
    const int fromIndex = from == "Any" ? -1 : layer.FindState(from);
    if (from != "Any" && fromIndex < 0)
      return Fail(Key(path, "from"), "no state named \"" + from + "\" in layer " + layer.name);
    AnimatorTransition t;
    t.to = layer.FindState(to);
    if (t.to < 0)
      return Fail(Key(path, "to"), "no state named \"" + to + "\" in layer " + layer.name);
    if (!Number(j, "duration", path, t.duration, false, 0, false) ||
        !Flag(j, "canTransitionToSelf", path, t.canTransitionToSelf))
      return false;
    // The presence of the key decides, not its value: an exitTime of 0 still counts as an exit
    // time and satisfies the check below that a transition has something to wait for.
    t.hasExitTime = j.contains("exitTime");
    if (!Number(j, "exitTime", path, t.exitTime, false, 0, false)) return false;
    if (!List(j, "conditions", path, false)) return false;
    if (j.contains("conditions")) {
      const Json& list = j["conditions"];
      for (std::size_t i = 0; i < list.size(); ++i) {
        AnimatorCondition cond;
        if (!ReadCondition(list[i], At(Key(path, "conditions"), i), cond)) return false;
        t.conditions.push_back(cond);
      }
    }
    if (t.conditions.empty() && !t.hasExitTime)
      return Fail(path,
                  "a transition needs conditions or an exit time (it would fire every frame)");
    // Appending keeps the file order within each list, which the animator relies on when it takes
    // the first transition that fits.
    if (fromIndex < 0) {
      layer.anyTransitions.push_back(std::move(t));
    } else {
      layer.states[static_cast<std::size_t>(fromIndex)].transitions.push_back(std::move(t));
    }
    return true;
  }

  bool ReadCondition(const Json& j, const std::string& path, AnimatorCondition& cond) {
    if (!IsObject(j, path, {"parameter", "mode", "threshold"})) return false;
    std::string param, mode;
    if (!Text(j, "parameter", path, param) || !Text(j, "mode", path, mode)) return false;
    cond.parameter = c_->FindParameter(param);
    if (cond.parameter < 0)
      return Fail(Key(path, "parameter"), "no parameter named \"" + param + "\"");
    static constexpr std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    bool known = false;
    for (const auto& [n, m] : kModes)
      if (mode == n) known = true, cond.mode = m;
    if (!known)
      return Fail(Key(path, "mode"),
                  "unknown mode \"" + mode + "\" (If, IfNot, Greater, Less, Equals, NotEqual)");
    const AnimatorParameterType type =
        c_->parameters_[static_cast<std::size_t>(cond.parameter)].type;
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    const bool flag = type == T::Bool || type == T::Trigger;
    // If and IfNot need a Bool or Trigger, Equals and NotEqual an Int, Greater and Less a Float or
    // Int. So Greater on a Float reaches the last branch and fits, while Equals on a Float is
    // refused.
    const bool fits = (cond.mode == M::If || cond.mode == M::IfNot)          ? flag
                      : (cond.mode == M::Equals || cond.mode == M::NotEqual) ? type == T::Int
                                                                             : !flag;
    if (!fits)
      return Fail(Key(path, "mode"), mode + " does not apply to parameter \"" + param + "\"");
    // A threshold on a flag condition is an error rather than ignored; for the number modes below
    // it is mandatory.
    if (flag) {
      if (j.contains("threshold")) return Fail(Key(path, "threshold"), "not used with " + mode);
      return true;
    }
    if (!j.contains("threshold")) return Fail(path, "missing \"threshold\"");
    const Json& th = j["threshold"];
    if (!th.is_number())
      return Fail(Key(path, "threshold"), "expected a number, found " + JsonTypeName(th));
    if (type == T::Int && !th.is_number_integer())
      return Fail(Key(path, "threshold"), "expected a whole number for an Int parameter");
    cond.threshold = th.get<float>();
    return true;
  }

  // Bound to Parse's argument; the reader is a temporary there and is gone before that argument
  // can be.
  const std::string& file_;
  std::string error_;
  AnimatorController* c_ = nullptr;
};

// The file name serves error messages only, so a controller made from JSON in memory can pass any
// label.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& root,
                                                                    std::string name,
                                                                    const std::string& fileName,
                                                                    std::string& error) {
  return ControllerReader(fileName).Read(root, std::move(name), error);
}

std::shared_ptr<const AnimatorController> AnimatorController::ParseText(const std::string& text,
                                                                        std::string name,
                                                                        const std::string& fileName,
                                                                        std::string& error) {
  Json root;
  if (TextProblem problem; !ParseJson(text, root, problem)) {
    error = DescribeProblem(fileName, problem);
    return nullptr;
  }
  return Parse(root, std::move(name), fileName, error);
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(
    const std::filesystem::path& file, std::string name, std::string& error) {
  std::string text;
  if (!ReadDataFile(file, text, error)) return nullptr;
  return ParseText(text, std::move(name), file.string(), error);
}

std::filesystem::path AnimatorController::PathIn(const std::filesystem::path& contentRoot,
                                                 std::string_view name) {
  return contentRoot / "animators" / (std::string(name) + ".json");
}

std::shared_ptr<const Asset> LoadAnimatorAsset(const std::filesystem::path& contentRoot,
                                               std::string_view name, std::string& error) {
  // Checked before a path is built, so the name cannot select another folder: "a/b" is refused,
  // and so is "walk..run", since two dots in a row are rejected anywhere.
  if (name.empty() || name.find('/') != name.npos || name.find('\\') != name.npos ||
      name.find("..") != name.npos) {
    error = "animator controller name \"" + std::string(name) + "\" must be a plain file name";
    return nullptr;
  }
  return AnimatorController::LoadFile(AnimatorController::PathIn(contentRoot, name),
                                      std::string(name), error);
}

}  // namespace lc
