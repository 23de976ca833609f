#pragma once
// Scripts that hang on animator states: called when a state is entered, while it runs and when
// it is left. Plain classes, one instance per animator per state that lists the type, made from
// the registry below by the type name the controller file gives.
//
// When the callbacks fire, within the animator's step of the frame (stage 6):
//  - an instant transition: the old state's OnStateExit, then the new state's OnStateEnter;
//  - a cross-fade: the new state's OnStateEnter when the fade starts, the old state's
//    OnStateExit when it ends;
//  - OnStateUpdate once per step for each running state (both during a fade), after its time
//    has advanced and before transitions are checked;
//  - the default state's OnStateEnter at the animator's first step.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lc {

class Animator;
struct AnimatorStateInfo;

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                            int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                             int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                           int /*layer*/) {}
};

// Every state behaviour type by name (an explicit engine singleton, filled at start-up before
// controllers load: a controller naming an unknown type does not load).
class StateBehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<StateBehaviour>()>;
  static StateBehaviourRegistry& Instance();

  template <class T>
  void Register(std::string_view name) {
    Add(name, [] { return std::make_unique<T>(); });
  }
  void Add(std::string_view name, Factory factory);  // idempotent per name
  bool Has(std::string_view name) const;
  std::unique_ptr<StateBehaviour> Create(std::string_view name) const;  // null when unknown
  std::vector<std::string_view> Names() const;

 private:
  StateBehaviourRegistry() = default;
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace lc
