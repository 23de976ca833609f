// Animators that pose bones: a state's clip stretched over the state, blends by a parameter,
// layers laid over each other by weight (or added on), cross-fades, clip events, and the refusals
// of a bad controller.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim_test_support.h"
#include "engine/core/message.h"

namespace lc::testing {
namespace {

// A bone "Arm/Hand" (and "Leg") under the animated object; clips move the hand along x.
std::string PoseController(const std::string& states, const std::string& layers2 = "",
                           const std::string& extraClips = "", const std::string& baseExtra = "") {
  return R"({"parameters": [{"name": "speed", "type": "Float"}, {"name": "go", "type": "Bool"}],
    "clips": [
      {"name": "Slide", "length": 2, "loop": true, "tracks": [
        {"path": "Arm/Hand", "property": "localPosition",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [4, 0, 0]}]}],
       "events": [{"time": 1, "message": "OnStep"}]},
      {"name": "High", "length": 1, "tracks": [
        {"path": "Arm/Hand", "property": "localPosition",
         "keys": [{"time": 0, "value": [0, 10, 0]}]}]},
      {"name": "Turn", "length": 1, "tracks": [
        {"path": "Leg", "property": "localRotation",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]})" +
         extraClips + R"(],
    "layers": [{"name": "Base", "states": [)" +
         states + "]" + baseExtra + "}" + layers2 + "]}";
}

class Counter final : public Behaviour {
 public:
  int steps = 0;
  void OnStep() { ++steps; }
  static void Reflect(TypeBuilder<Counter>& t) { t.On(kStep, &Counter::OnStep); }
  static inline const Message<void> kStep{"OnStep"};
};

class AnimatorPoseTest : public AnimWorldTest {
 protected:
  Animator& Posed(const std::string& json) {
    GameObject& root = world.CreateObject("Animated");
    GameObject& arm = world.CreateObject("Arm");
    arm.transform().SetParent(&root.transform(), false);
    GameObject& hand = world.CreateObject("Hand");
    hand.transform().SetParent(&arm.transform(), false);
    hand.transform().SetLocalPosition(Vec3(0, 0, 7));  // the rest pose
    GameObject& leg = world.CreateObject("Leg");
    leg.transform().SetParent(&root.transform(), false);
    hand_ = &hand.transform();
    leg_ = &leg.transform();
    Animator& a = root.AddComponent<Animator>();
    a.SetController(AnimWorldTest::Controller(json));
    return a;
  }
  Vec3 Hand() const { return hand_->localPosition(); }
  Transform* hand_ = nullptr;
  Transform* leg_ = nullptr;
};

TEST_F(AnimatorPoseTest, AStatesClipIsStretchedOverTheStateAndLoops) {
  // The 2 s clip (x from 0 to 4) over a 4 s state: a quarter into the state, x is 1.
  Posed(PoseController(R"({"name": "S", "length": 4, "loop": true, "motion": "Slide"})"));
  Frames(8);  // 1 s
  EXPECT_NEAR(Hand().x, 1.0f, 1e-4f);
  EXPECT_EQ(Hand().z, 0.0f) << "a keyed position replaces the rest pose";
  Frames(40);  // 6 s: a loop and a half
  EXPECT_NEAR(Hand().x, 2.0f, 1e-4f);
}

TEST_F(AnimatorPoseTest, ABlendMixesTheTwoClipsAroundTheParameter) {
  Animator& a = Posed(PoseController(
      R"({"name": "S", "length": 2, "loop": true, "motion": {"blend": "speed", "clips": [
           {"clip": "Slide", "threshold": 1}, {"clip": "High", "threshold": 3}]}})"));
  struct Case {
    float speed;
    Vec3 hand;
  } cases[] = {{0, Vec3(2, 0, 0)}, {1, Vec3(2, 0, 0)}, {2, Vec3(1, 5, 0)}, {9, Vec3(0, 10, 0)}};
  for (const Case& c : cases) {
    a.SetFloat("speed", c.speed);
    a.Play("S", 0, 0.5f);  // half way through: the slide at x 2
    Frames(1, 0);
    EXPECT_NEAR(Hand().x, c.hand.x, 1e-4f) << c.speed;
    EXPECT_NEAR(Hand().y, c.hand.y, 1e-4f) << c.speed;
  }
}

TEST_F(AnimatorPoseTest, AnUpperLayerCoversOnlyItsBonesByItsWeight) {
  Animator& a = Posed(PoseController(
      R"({"name": "S", "length": 2, "loop": true, "motion": "Slide"})",
      R"(, {"name": "Over", "weight": 0.5, "states": [{"name": "Up", "length": 1, "motion": "High"},
           {"name": "Off", "length": 1}]})"));
  Frames(4);  // 0.5 s: the slide at x 1
  EXPECT_NEAR(Hand().x, 0.5f, 1e-4f);
  EXPECT_NEAR(Hand().y, 5.0f, 1e-4f);
  a.SetLayerWeight(1, 0);
  Frames(4);
  EXPECT_NEAR(Hand().x, 2.0f, 1e-4f);
  EXPECT_EQ(Hand().y, 0.0f);
  // A state without motion lays nothing over the layer below, whatever its weight.
  a.SetLayerWeight(1, 1);
  a.Play("Off", 1);
  Frames(4);
  EXPECT_NEAR(Hand().x, 3.0f, 1e-4f);
  EXPECT_EQ(Hand().y, 0.0f);
  // The bone no layer keys keeps its rest pose.
  EXPECT_EQ(leg_->localRotation(), Quat(1, 0, 0, 0));
}

TEST_F(AnimatorPoseTest, AnAdditiveLayerTurnsBonesOnFromThePoseBelowByItsWeight) {
  // Below: the hand slides and the leg is held turned 30 degrees; over it, half of a turn from
  // the rest pose (0 to 90 degrees in 1 s).
  const std::string lean = R"(, {"name": "Lean", "length": 2, "loop": true, "tracks": [
      {"path": "Arm/Hand", "property": "localPosition",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [4, 0, 0]}]},
      {"path": "Leg", "property": "localRotation", "keys": [{"time": 0, "value": [0, 30, 0]}]}]})";
  Animator& a =
      Posed(PoseController(R"({"name": "S", "length": 2, "loop": true, "motion": "Lean"})",
                           R"(, {"name": "Add", "weight": 0.5, "blending": "Additive",
           "states": [{"name": "T", "length": 1, "motion": "Turn"}, {"name": "Off", "length": 1}]})",
                           lean));
  Frames(4);  // 0.5 s
  EXPECT_NEAR(Hand().x, 1.0f, 1e-4f) << "a bone the layer leaves alone keeps the pose below";
  EXPECT_NEAR(Hand().z, 0.0f, 1e-4f);
  const Quat leg = leg_->localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(leg)), 30 + 45 * 0.5f, 0.1f);
  EXPECT_NEAR(std::abs(glm::axis(leg).y), 1.0f, 1e-3f);
  // A state without motion adds nothing.
  a.Play("Off", 1);
  Frames(1);
  EXPECT_NEAR(glm::degrees(glm::angle(leg_->localRotation())), 30, 0.1f);
}

TEST_F(AnimatorPoseTest, ACrossFadeMixesBothStatesPoses) {
  Animator& a = Posed(PoseController(R"({"name": "A", "length": 1, "loop": true, "motion": "High"},
                                     {"name": "B", "length": 1, "motion": "Turn"})",
                                     "", "", R"(, "transitions": [{"from": "A", "to": "B",
                                   "duration": 0.5, "conditions": [{"parameter": "go",
                                   "mode": "If"}]}])"));
  Frames(1);
  EXPECT_EQ(Hand(), Vec3(0, 10, 0));
  a.SetBool("go", true);
  Frames(3);  // the fade starts, then runs a quarter second of its half
  ASSERT_TRUE(a.IsInTransition(0));
  // A keys the hand, B does not (it leaves the rest, z 7): half way between.
  EXPECT_NEAR(Hand().y, 5.0f, 1e-3f);
  EXPECT_NEAR(Hand().z, 3.5f, 1e-3f);
  Frames(4);
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_EQ(Hand(), Vec3(0, 0, 7));
}

TEST_F(AnimatorPoseTest, ClipEventsFireAsTheClipPassesThemAtTheStatesPace) {
  ComponentRegistry::Instance().Register<Counter, Behaviour>("PoseEventCounter");
  // The slide's event is at its middle: once per 2 s at speed 1; the speed parameter doubles it.
  Animator& a = Posed(PoseController(
      R"({"name": "S", "length": 2, "loop": true, "motion": "Slide", "speedParameter": "speed"})"));
  Counter& counter = a.gameObject().AddComponent<Counter>();
  a.SetFloat("speed", 1);
  Frames(8 * 10);  // 10 s
  EXPECT_EQ(counter.steps, 5);
  a.SetFloat("speed", 2);
  Frames(8 * 10);
  EXPECT_EQ(counter.steps, 15);
  a.SetFloat("speed", 0);  // standing still: no steps
  Frames(8 * 10);
  EXPECT_EQ(counter.steps, 15);
  // One long step passes the event once per loop it covers.
  a.SetFloat("speed", 1);
  a.Advance(4.0f);
  EXPECT_EQ(counter.steps, 17);
}

struct BadPose {
  const char* name;
  std::string json;
  const char* expected;
  friend void PrintTo(const BadPose& c, std::ostream* os) { *os << c.name; }
};

class AnimatorPoseErrorTest : public AnimWorldTest,
                              public ::testing::WithParamInterface<BadPose> {};

TEST_P(AnimatorPoseErrorTest, NamesThePlace) {
  std::string error;
  EXPECT_FALSE(AnimatorController::ParseText(GetParam().json, "bad", "bad.json", error));
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorPoseErrorTest,
    ::testing::Values(
        BadPose{"UnknownClip", PoseController(R"({"name": "S", "length": 1, "motion": "Fly"})"),
                "layers[0].states[0].motion: no clip named \"Fly\""},
        BadPose{"BlendOnABool",
                PoseController(R"({"name": "S", "length": 1, "motion": {"blend": "go", "clips": [
                  {"clip": "Slide", "threshold": 0}, {"clip": "High", "threshold": 1}]}})"),
                "motion.blend: no Float parameter named \"go\""},
        BadPose{"ThresholdsOutOfOrder",
                PoseController(R"({"name": "S", "length": 1, "motion": {"blend": "speed", "clips": [
                  {"clip": "Slide", "threshold": 2}, {"clip": "High", "threshold": 1}]}})"),
                "motion.clips[1].threshold: thresholds must rise"},
        BadPose{"KeysTheAnimatedObject",
                PoseController(R"({"name": "S", "length": 1})", "",
                               R"(, {"name": "Root", "length": 1, "tracks": [{"path": "",
                              "property": "localPosition", "keys": [{"time": 0}]}]})"),
                "clips[3].tracks[0].path: a pose clip keys children"},
        BadPose{"KeysTheActiveFlag",
                PoseController(R"({"name": "S", "length": 1})", "",
                               R"(, {"name": "Hide", "length": 1, "tracks": [{"path": "Arm",
                              "property": "active", "keys": [{"time": 0}]}]})"),
                "clips[3].tracks[0].property: a pose clip keys localPosition or localRotation"},
        BadPose{"UnknownBlending",
                PoseController(R"({"name": "S", "length": 1})",
                               R"(, {"name": "L", "blending": "Multiply",
                                    "states": [{"name": "S", "length": 1}]})"),
                "layers[1].blending: must be \"Override\" or \"Additive\""},
        BadPose{"SecondClipOfAName",
                PoseController(R"({"name": "S", "length": 1})", "",
                               R"(, {"name": "High", "length": 1, "tracks": []})"),
                "clips[3].name: a second clip named \"High\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::testing
