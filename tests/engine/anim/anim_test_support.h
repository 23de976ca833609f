#pragma once
// A world with an animation system, controllers written inline, and a state behaviour that
// writes down what it was told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/anim_components.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/world.h"

namespace lc::testing {

// Every callback as "enter:State", "update:State" or "exit:State", in order.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class Recorder final : public StateBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
    Calls().push_back("enter:" + std::string(s.name));
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
    if (recordUpdates) Calls().push_back("update:" + std::string(s.name));
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override {
    Calls().push_back("exit:" + std::string(s.name));
  }
  static inline bool recordUpdates = false;
};

class AnimWorldTest : public ::testing::Test {
 protected:
  AnimWorldTest() {
    RegisterAnimComponents();
    StateBehaviourRegistry::Instance().Register<Recorder>("Recorder");
    Calls().clear();
    Recorder::recordUpdates = false;
    world.AddSystem(animation);
  }

  static std::shared_ptr<const AnimatorController> Controller(const std::string& json) {
    std::string error;
    auto c = AnimatorController::ParseText(json, "test", "test.json", error);
    EXPECT_TRUE(c) << error;
    return c;
  }
  Animator& MakeAnimator(const std::string& json) {
    Animator& a = world.CreateObject("Animated").AddComponent<Animator>();
    a.SetController(Controller(json));
    return a;
  }
  // Frames of `dt` seconds (a binary fraction, so times add up exactly).
  void Frames(int n, float dt = 0.125f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  static std::string State(const Animator& a, int layer = 0) {
    return std::string(a.GetCurrentAnimatorStateInfo(layer).name);
  }

  World world;
  AnimationSystem animation;
};

}  // namespace lc::testing
