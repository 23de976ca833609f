/*
 * Runs animators built from inline JSON through stepped frames and checks their states, times,
 * layers and behaviour calls. The usual order is to set parameters, step, then read, because
 * parameters and Play take effect on a state only in the next step. A frame is 0.125 s, a power of
 * two, so times add up without rounding and several checks can compare floats exactly. Expected
 * frame counts follow from that: a state of length 0.5 ends after four frames. The Recorder
 * behaviour logs its calls to a list that tests clear between phases.
 */
#include "engine/anim/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "anim_test_support.h"

namespace lc::testing {
namespace {

using ::testing::ElementsAre;

// Idle -> Target on one condition over the four parameter kinds.
std::string OneCondition(const std::string& condition) {
  // The argument is pasted inside the conditions array, so a case may pass two objects joined by a
  // comma, as AllMustHold does. Parameter i starts at 2, which NotEqualDefault and AllMustHold
  // depend on.
  return R"({"parameters": [{"name": "b", "type": "Bool"}, {"name": "f", "type": "Float"},
                           {"name": "i", "type": "Int", "default": 2},
                           {"name": "t", "type": "Trigger"}],
             "layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1, "loop": true},
                                                    {"name": "Target", "length": 1}],
                         "transitions": [{"from": "Idle", "to": "Target",
                                          "conditions": [)" +
         condition + "]}]}]}";
}

struct ConditionCase {
  const char* name;
  const char* condition;
  // Run before the first frame, so the values are in place when the transition is first evaluated.
  std::function<void(Animator&)> set;
  bool moves;
  friend void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }
};

class AnimatorConditionTest : public AnimWorldTest,
                              public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TransitionFollowsTheCondition) {
  const ConditionCase& c = GetParam();
  Animator& a = MakeAnimator(OneCondition(c.condition));
  c.set(a);
  // One frame is enough because the transition has neither an exit time nor a duration.
  Frames(1);
  EXPECT_EQ(State(a), c.moves ? "Target" : "Idle");
}

// The body is a single macro argument: commas inside call parentheses are fine, but a bare one
// would split it. The lambda captures nothing, so a body can use only a.
#define SET(body) [](Animator& a) { body; }
// The strict cases sit exactly on the threshold: 0.5 is not greater than 0.5, and -1 is not less
// than -1. In AllMustHold b is true but i is still 2, not 9. WrongType and UnknownName leave b
// false, so If fails; the latter also shows that names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"IfTrue", R"({"parameter": "b", "mode": "If"})", SET(a.SetBool("b", true)),
                      true},
        ConditionCase{"IfFalse", R"({"parameter": "b", "mode": "If"})", SET(a.SetBool("b", false)),
                      false},
        ConditionCase{"IfNot", R"({"parameter": "b", "mode": "IfNot"})", SET(a.SetBool("b", false)),
                      true},
        ConditionCase{"IfNotTrue", R"({"parameter": "b", "mode": "IfNot"})",
                      SET(a.SetBool("b", true)), false},
        ConditionCase{"IfTrigger", R"({"parameter": "t", "mode": "If"})", SET(a.SetTrigger("t")),
                      true},
        ConditionCase {
          "IfTriggerReset", R"({"parameter": "t", "mode": "If"})",
              SET(a.SetTrigger("t"); a.ResetTrigger("t")), false
        },
        ConditionCase{"Greater", R"({"parameter": "f", "mode": "Greater", "threshold": 0.5})",
                      SET(a.SetFloat("f", 0.6f)), true},
        ConditionCase{"GreaterIsStrict",
                      R"({"parameter": "f", "mode": "Greater", "threshold": 0.5})",
                      SET(a.SetFloat("f", 0.5f)), false},
        ConditionCase{"Less", R"({"parameter": "f", "mode": "Less", "threshold": -1})",
                      SET(a.SetFloat("f", -1.5f)), true},
        ConditionCase{"LessIsStrict", R"({"parameter": "f", "mode": "Less", "threshold": -1})",
                      SET(a.SetFloat("f", -1)), false},
        ConditionCase{"IntGreater", R"({"parameter": "i", "mode": "Greater", "threshold": 2})",
                      SET(a.SetInteger("i", 3)), true},
        ConditionCase{"Equals", R"({"parameter": "i", "mode": "Equals", "threshold": 5})",
                      SET(a.SetInteger("i", 5)), true},
        ConditionCase{"EqualsOther", R"({"parameter": "i", "mode": "Equals", "threshold": 5})",
                      SET(a.SetInteger("i", 4)), false},
        ConditionCase{"NotEqualDefault",
                      R"({"parameter": "i", "mode": "NotEqual", "threshold": 2})", SET((void)a),
                      false},
        ConditionCase{"NotEqual", R"({"parameter": "i", "mode": "NotEqual", "threshold": 2})",
                      SET(a.SetInteger("i", 7)), true},
        // Every condition of a transition must hold.
        ConditionCase{
            "AllMustHold",
            R"({"parameter": "b", "mode": "If"}, {"parameter": "i", "mode": "Equals", "threshold": 9})",
            SET(a.SetBool("b", true)), false},
        // A wrong type or name changes nothing.
        ConditionCase{"WrongType", R"({"parameter": "b", "mode": "If"})", SET(a.SetFloat("b", 1)),
                      false},
        ConditionCase{"UnknownName", R"({"parameter": "b", "mode": "If"})",
                      SET(a.SetBool("B", true)), false}),
    [](const auto& info) { return std::string(info.param.name); });
#undef SET

// Both directions wait for the same trigger, so one that stayed set would swing the state back on
// the following frame.
TEST_F(AnimWorldTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
  Animator& a = MakeAnimator(R"({
    "parameters": [{"name": "hit", "type": "Trigger"}],
    "layers": [{"name": "Base",
      "states": [{"name": "Idle", "length": 1}, {"name": "Flinch", "length": 1}],
      "transitions": [{"from": "Idle", "to": "Flinch", "conditions": [{"parameter": "hit", "mode": "If"}]},
                      {"from": "Flinch", "to": "Idle", "conditions": [{"parameter": "hit", "mode": "If"}]}]}]})");
  a.SetTrigger("hit");
  EXPECT_TRUE(a.GetBool("hit"));
  Frames(1);
  EXPECT_EQ(State(a), "Flinch");
  EXPECT_FALSE(a.GetBool("hit"));
  Frames(3);
  EXPECT_EQ(State(a), "Flinch");  // not bounced back by the same trigger
  a.SetTrigger("hit");
  Frames(1);
  EXPECT_EQ(State(a), "Idle");
}

// Once has no condition on its way out, so only time holds it back, while Walk needs both its exit
// time and the bool.
TEST_F(AnimWorldTest, ExitTimeWaitsForTheSourceStateAndRepeatsEachLoop) {
  Animator& a = MakeAnimator(R"({
    "parameters": [{"name": "go", "type": "Bool"}],
    "layers": [{"name": "Base",
      "states": [{"name": "Once", "length": 1}, {"name": "Walk", "length": 1, "loop": true},
                 {"name": "Stop", "length": 1}],
      "transitions": [{"from": "Once", "to": "Walk", "exitTime": 0.5},
                      {"from": "Walk", "to": "Stop", "exitTime": 0.75,
                       "conditions": [{"parameter": "go", "mode": "If"}]}]}]})");
  Frames(3);
  EXPECT_EQ(State(a), "Once");
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
  Frames(1);
  // The fourth frame reaches 4 * 0.125 = 0.5 exactly, and Walk reads 0 in the frame that enters
  // it.
  EXPECT_EQ(State(a), "Walk");
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);

  // In the loop the exit time comes round once per pass: 0.75 is passed with "go" false, so
  // setting it at 0.875 waits for 1.75.
  Frames(7);
  ASSERT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.875f);
  a.SetBool("go", true);
  // Six frames lead from 0.875 to 1.625, still short of 1.75; the next one lands on it.
  Frames(6);
  EXPECT_EQ(State(a), "Walk");
  Frames(1);
  EXPECT_EQ(State(a), "Stop");
}

// Normalized time is game time times both speeds over the length: 1 * 2 * 1.5 / 2 = 1.5. It keeps
// counting past 1 in a looping state instead of wrapping.
TEST_F(AnimWorldTest, NormalizedTimeFollowsAnimatorAndStateSpeed) {
  Animator& a = MakeAnimator(R"({"layers": [{"name": "Base",
    "states": [{"name": "Run", "length": 2, "speed": 1.5, "loop": true}]}]})");
  a.speed = 2;
  Frames(8);  // 1 s of game time, 3 s of state time
  const AnimatorStateInfo s = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_NEAR(s.normalizedTime, 1.5f, 1e-4f);
  EXPECT_EQ(s.length, 2);
  EXPECT_TRUE(s.IsName("Run"));
  EXPECT_TRUE(s.IsName("Base.Run"));
  EXPECT_FALSE(s.IsName("Base.Walk"));
  // A part of a name does not match; the full state name is needed, with or without its layer in
  // front.
  EXPECT_FALSE(s.IsName("Ru"));

  // Paused game time: only an unscaled animator moves on.
  world.SetTimeScale(0);
  Frames(8);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);
  a.updateMode = AnimatorUpdateMode::UnscaledTime;
  // Eight more frames of unscaled time add another 1.5 although the time scale is still 0.
  Frames(8);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f, 1e-4f);
}

// The base layer gives no weight and reads 1. Setting a weight above 1 clamps it, so 3 is read
// back as 1.
TEST_F(AnimWorldTest, LayersHaveWeightsAndTheirOwnStates) {
  Animator& a = MakeAnimator(R"({"layers": [
    {"name": "Base", "states": [{"name": "Stand", "length": 1}]},
    {"name": "Aiming", "weight": 0.5, "states": [{"name": "Lowered", "length": 1},
                                                 {"name": "Raised", "length": 1}],
     "defaultState": "Raised"}]})");
  EXPECT_EQ(a.GetLayerIndex("Aiming"), 1);
  EXPECT_EQ(a.GetLayerIndex("Legs"), -1);
  EXPECT_EQ(a.GetLayerWeight(0), 1);
  EXPECT_EQ(a.GetLayerWeight(1), 0.5f);
  a.SetLayerWeight(1, 0.65f);
  EXPECT_EQ(a.GetLayerWeight(1), 0.65f);
  a.SetLayerWeight(1, 3);
  EXPECT_EQ(a.GetLayerWeight(1), 1);
  a.SetLayerWeight(7, 1);  // no such layer: ignored
  EXPECT_EQ(State(a, 1), "Raised");
  // An index beyond the last layer answers with an info that has no name instead of failing.
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(5).name, "");
}

// In frames, Rolling lasts four, its fade into Land two and Land three. Dead can be reached from
// Any in two ways: the dead bool may not re-enter it, while the again trigger may.
const char* kRollController = R"({
  "parameters": [{"name": "IsDodging", "type": "Bool"}, {"name": "dead", "type": "Bool"},
                 {"name": "again", "type": "Trigger"}],
  "layers": [{"name": "Traversal",
    "states": [{"name": "Idle", "length": 1, "loop": true, "behaviours": ["Recorder"]},
               {"name": "Rolling", "length": 0.5, "behaviours": ["Recorder"]},
               {"name": "Land", "length": 0.375, "behaviours": ["Recorder"]},
               {"name": "Dead", "length": 1, "behaviours": ["Recorder"]}],
    "transitions": [
      {"from": "Idle", "to": "Rolling", "conditions": [{"parameter": "IsDodging", "mode": "If"}]},
      {"from": "Rolling", "to": "Land", "exitTime": 1, "duration": 0.25},
      {"from": "Land", "to": "Idle", "exitTime": 1},
      {"from": "Any", "to": "Dead", "conditions": [{"parameter": "dead", "mode": "If"}]},
      {"from": "Any", "to": "Dead", "canTransitionToSelf": true,
       "conditions": [{"parameter": "again", "mode": "If"}]}]}]})";

TEST_F(AnimWorldTest, StateBehavioursHearEnterAndExitInOrder) {
  Animator& a = MakeAnimator(kRollController);
  Frames(1);
  EXPECT_THAT(Calls(), ElementsAre("enter:Idle"));

  // Instant: the old state is left before the new one is entered.
  Calls().clear();
  a.SetBool("IsDodging", true);
  Frames(1);
  EXPECT_THAT(Calls(), ElementsAre("exit:Idle", "enter:Rolling"));

  // Cross-fade: Land is entered when the fade starts, Rolling left when it ends.
  Calls().clear();
  Frames(4);  // Rolling reaches its end
  EXPECT_THAT(Calls(), ElementsAre("enter:Land"));
  EXPECT_TRUE(a.IsInTransition(0));
  // During the fade the source still counts as the current state, and the target is available only
  // as the next one.
  EXPECT_EQ(State(a), "Rolling");
  EXPECT_EQ(a.GetNextAnimatorStateInfo(0).name, "Land");
  Frames(2);
  EXPECT_THAT(Calls(), ElementsAre("enter:Land", "exit:Rolling"));
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_EQ(State(a), "Land");
  // The fade's time counted in Land: 0.25 s of its 0.375 s.
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f / 0.375f, 1e-6f);

  // Updates run once per step for every running state.
  Calls().clear();
  Recorder::recordUpdates = true;
  // Cleared before Land ends, or Idle would be free to start another roll.
  a.SetBool("IsDodging", false);
  // Land already has 0.25 s behind it from the fade, so this frame brings it to 0.375 s and its
  // exit time. The update is heard before the exit.
  Frames(1);
  EXPECT_THAT(Calls(), ElementsAre("update:Land", "exit:Land", "enter:Idle"));
}

TEST_F(AnimWorldTest, AnyStateTransitionFiresFromEveryStateButNotIntoItselfUnlessAllowed) {
  Animator& a = MakeAnimator(kRollController);
  a.SetBool("IsDodging", true);
  Frames(2);
  ASSERT_EQ(State(a), "Rolling");
  Calls().clear();
  a.SetBool("dead", true);
  // dead stays true for all three frames, yet only one exit and enter pair is recorded, so the
  // transition does not fire again from Dead.
  Frames(3);
  EXPECT_EQ(State(a), "Dead");
  EXPECT_THAT(Calls(), ElementsAre("exit:Rolling", "enter:Dead"));

  Calls().clear();
  a.SetTrigger("again");
  // The first frame consumes the trigger, so the second adds no further pair.
  Frames(2);
  EXPECT_THAT(Calls(), ElementsAre("exit:Dead", "enter:Dead"));
}

TEST_F(AnimWorldTest, PlayJumpsAtTheNextStep) {
  Animator& a = MakeAnimator(kRollController);
  Frames(1);
  Calls().clear();
  // An unknown state and a layer index that does not exist are both ignored, leaving the state and
  // the call list untouched.
  a.Play("Nowhere");
  a.Play("Land", 3);
  Frames(1);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_TRUE(Calls().empty());

  // With -1 no layer is named, and Land is found in the only one there is.
  a.Play("Land", -1, 0.5f);
  EXPECT_EQ(State(a), "Idle");
  Frames(1);
  EXPECT_EQ(State(a), "Land");
  // The step that makes the jump also advances Land by its own 0.125 s, giving about 0.833. That
  // is below 1, so the way back to Idle is not yet open.
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 0.125f / 0.375f, 1e-6f);
  EXPECT_THAT(Calls(), ElementsAre("exit:Idle", "enter:Land"));
}

// The reset is tried by deactivating the object, keeping the state by disabling only the
// component.
TEST_F(AnimWorldTest, DisablingResetsStatesAndParametersUnlessKept) {
  Animator& a = MakeAnimator(kRollController);
  a.SetBool("IsDodging", true);
  Frames(2);
  ASSERT_EQ(State(a), "Rolling");
  a.gameObject().SetActive(false);
  Frames(3);  // a disabled animator does not advance
  a.gameObject().SetActive(true);
  // Read without stepping a frame, so the reset has already happened by the time the object is
  // active again.
  EXPECT_EQ(State(a), "Idle");
  EXPECT_FALSE(a.GetBool("IsDodging"));

  a.keepStateOnDisable = true;
  a.SetBool("IsDodging", true);
  // The parameter was lost in the reset above, so the roll has to be started afresh before there
  // is a state to keep.
  Frames(2);
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_EQ(State(a), "Rolling");
  EXPECT_TRUE(a.GetBool("IsDodging"));
}

}  // namespace
}  // namespace lc::testing
