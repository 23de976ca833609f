// A crowd of animators posed on the world's worker threads: every bone comes out the same, bit
// for bit, whatever the thread count, and the game code the step calls still runs on the frame's
// thread in creation order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/anim_components.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/world.h"

namespace lc::testing {
namespace {

// Three chained bones and an arm; a base layer that blends a walk and a run by "speed" and
// cross-fades to a turn on "go", a half-weight layer over the arm and an additive lean.
const char* kCrowdController = R"({
  "parameters": [{"name": "speed", "type": "Float"}, {"name": "go", "type": "Bool"}],
  "clips": [
    {"name": "Walk", "length": 1, "loop": true, "tracks": [
      {"path": "Hip", "property": "localPosition",
       "keys": [{"time": 0, "value": [0, 1, 0]}, {"time": 0.5, "value": [0, 1.1, 0.2]},
                {"time": 1, "value": [0, 1, 0]}]},
      {"path": "Hip/Spine", "property": "localRotation",
       "keys": [{"time": 0, "value": [5, -10, 0]}, {"time": 0.5, "value": [5, 10, 0]},
                {"time": 1, "value": [5, -10, 0]}]},
      {"path": "Hip/Spine/Head", "property": "localRotation",
       "keys": [{"time": 0, "value": [0, 7, 3]}, {"time": 1, "value": [0, -7, -3]}]}]},
    {"name": "Run", "length": 0.6, "loop": true, "tracks": [
      {"path": "Hip", "property": "localPosition",
       "keys": [{"time": 0, "value": [0, 0.9, 0.1]}, {"time": 0.3, "value": [0, 1.2, 0.4]},
                {"time": 0.6, "value": [0, 0.9, 0.1]}]},
      {"path": "Hip/Spine", "property": "localRotation",
       "keys": [{"time": 0, "value": [20, -25, 0]}, {"time": 0.3, "value": [20, 25, 0]},
                {"time": 0.6, "value": [20, -25, 0]}]}]},
    {"name": "Turn", "length": 0.8, "tracks": [
      {"path": "Hip/Spine", "property": "localRotation",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 170, 0]}]}]},
    {"name": "Aim", "length": 2, "loop": true, "tracks": [
      {"path": "Arm", "property": "localRotation",
       "keys": [{"time": 0, "value": [-80, 0, 0]}, {"time": 2, "value": [-60, 30, 0]}]},
      {"path": "Arm", "property": "localPosition",
       "keys": [{"time": 0, "value": [0.3, 1.4, 0]}, {"time": 2, "value": [0.35, 1.5, 0.1]}]}]},
    {"name": "Lean", "length": 1.5, "loop": true, "tracks": [
      {"path": "Hip/Spine/Head", "property": "localRotation",
       "keys": [{"time": 0, "value": [0, 0, -12]}, {"time": 1.5, "value": [0, 0, 12]}]}]}],
  "layers": [
    {"name": "Base", "states": [
       {"name": "Move", "length": 1, "loop": true, "motion": {"blend": "speed", "clips": [
          {"clip": "Walk", "threshold": 0}, {"clip": "Run", "threshold": 1}]}},
       {"name": "Turn", "length": 0.8, "motion": "Turn"}],
     "transitions": [
       {"from": "Move", "to": "Turn", "duration": 0.25,
        "conditions": [{"parameter": "go", "mode": "If"}]},
       {"from": "Turn", "to": "Move", "duration": 0.2, "exitTime": 1,
        "conditions": [{"parameter": "go", "mode": "IfNot"}]}]},
    {"name": "Upper", "weight": 0.5, "states": [{"name": "Aim", "length": 2, "loop": true,
       "motion": "Aim"}]},
    {"name": "Lean", "weight": 0.7, "blending": "Additive", "states": [
       {"name": "Lean", "length": 1.5, "loop": true, "motion": "Lean"}]}]})";

constexpr int kCrowd = 150;  // well past the count posed on the calling thread alone
constexpr int kFrames = 90;

// Every bone's local and world values, frame after frame, as raw floats.
std::vector<float> PoseCrowd(int threads) {
  World world;
  world.SetWorkerThreads(threads);
  RegisterAnimComponents();
  AnimationSystem animation;
  world.AddSystem(animation);
  std::string error;
  auto controller = AnimatorController::ParseText(kCrowdController, "crowd", "crowd.json", error);
  EXPECT_TRUE(controller) << error;

  std::vector<Animator*> animators;
  std::vector<Transform*> bones;
  for (int i = 0; i < kCrowd; ++i) {
    GameObject& root = world.CreateObject("Walker");
    root.transform().SetLocalPosition(Vec3(static_cast<float>(i % 15), 0, static_cast<float>(i)));
    auto child = [&](Transform& parent, const char* name) -> Transform& {
      GameObject& o = world.CreateObject(name);
      o.transform().SetParent(&parent, false);
      bones.push_back(&o.transform());
      return o.transform();
    };
    Transform& hip = child(root.transform(), "Hip");
    Transform& spine = child(hip, "Spine");
    child(spine, "Head");
    Transform& arm = child(root.transform(), "Arm");
    Animator& a = root.AddComponent<Animator>();
    if (i % 10 == 3) {
      // A held prop with an animator of its own below a posed bone: its bones are written
      // after the walker's, which marks them stale.
      Transform& prop = child(arm, "Prop");
      Transform& hipOfProp = child(prop, "Hip");
      child(child(hipOfProp, "Spine"), "Head");
      child(prop, "Arm");
      Animator& held = prop.gameObject().AddComponent<Animator>();
      held.SetController(controller);
      held.SetFloat("speed", 0.5f);
      animators.push_back(&held);
    }
    a.SetController(controller);
    a.speed = 0.75f + 0.01f * static_cast<float>(i % 50);
    a.SetFloat("speed", static_cast<float>(i % 7) / 6.f);
    a.Play("Move", 0, static_cast<float>(i % 11) / 11.f);
    animators.push_back(&a);
  }

  std::vector<float> seen;
  seen.reserve(static_cast<std::size_t>(kFrames) * bones.size() * 24);
  for (int f = 0; f < kFrames; ++f) {
    // Turns start and end at staggered frames, so fades of every kind run side by side.
    for (std::size_t i = 0; i < animators.size(); ++i) {
      const int phase = (f + static_cast<int>(i) * 3) % 60;
      animators[i]->SetBool("go", phase >= 20 && phase < 35);
      if (i % 4 == 0) animators[i]->SetLayerWeight(1, static_cast<float>(phase) / 59.f);
    }
    world.Step(1.f / 60.f);
    for (Transform* t : bones) {
      const Vec3 p = t->localPosition();
      const Quat q = t->localRotation();
      const Mat4& m = t->localToWorldMatrix();
      // The change count too: it says which readers see the bone move.
      seen.insert(seen.end(),
                  {p.x, p.y, p.z, q.w, q.x, q.y, q.z, static_cast<float>(t->changeCount())});
      const float* mf = &m[0][0];
      seen.insert(seen.end(), mf, mf + 16);
    }
  }
  return seen;
}

TEST(AnimatorThreads, ACrowdPosedOnOneTwoAndEightThreadsHasTheSameBonesBitForBit) {
  const std::vector<float> one = PoseCrowd(1);
  // The crowd moves: the comparison is not between rest poses.
  const std::size_t frame = one.size() / kFrames;
  ASSERT_NE(std::memcmp(one.data(), one.data() + frame * 45, frame * sizeof(float)), 0);
  for (int threads : {2, 8}) {
    const std::vector<float> many = PoseCrowd(threads);
    ASSERT_EQ(many.size(), one.size());
    std::size_t first = one.size();
    for (std::size_t i = 0; i < one.size(); ++i)
      if (std::memcmp(&one[i], &many[i], sizeof(float)) != 0) {
        first = i;
        break;
      }
    EXPECT_EQ(first, one.size()) << threads << " threads: frame " << first / frame
                                 << " differs first, value " << one[first] << " against "
                                 << many[first];
  }
}

// Writes down which animator stepped, on which thread; the animator named in `switchOff` has its
// object switched off by the next animator's callback, after its own step.
class Watcher final : public StateBehaviour {
 public:
  void OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) override {
    order.push_back(&a);
    if (std::this_thread::get_id() != frameThread) offThread = true;
    if (order.size() >= 2 && order[order.size() - 2] == switchOff)
      switchOff->gameObject().SetActive(false);
  }
  static inline std::vector<Animator*> order;
  static inline std::thread::id frameThread;
  static inline bool offThread = false;
  static inline Animator* switchOff = nullptr;
};

TEST(AnimatorThreads, CallbacksRunOnTheFrameThreadInOrderAndAnAnimatorSwitchedOffIsNotPosed) {
  World world;
  world.SetWorkerThreads(8);
  RegisterAnimComponents();
  StateBehaviourRegistry::Instance().Register<Watcher>("ThreadWatcher");
  AnimationSystem animation;
  world.AddSystem(animation);
  std::string error;
  auto controller = AnimatorController::ParseText(R"({"clips": [
      {"name": "Rise", "length": 1, "loop": true, "tracks": [{"path": "Bone",
        "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]},
                                              {"time": 1, "value": [0, 8, 0]}]}]}],
      "layers": [{"name": "Base", "states": [{"name": "Up", "length": 1, "loop": true,
        "motion": "Rise", "behaviours": ["ThreadWatcher"]}]}]})",
                                                  "watch", "watch.json", error);
  ASSERT_TRUE(controller) << error;
  std::vector<Animator*> animators;
  std::vector<Transform*> bones;
  for (int i = 0; i < 100; ++i) {
    GameObject& root = world.CreateObject("Watched");
    GameObject& bone = world.CreateObject("Bone");
    bone.transform().SetParent(&root.transform(), false);
    bones.push_back(&bone.transform());
    animators.push_back(&root.AddComponent<Animator>());
    animators.back()->SetController(controller);
  }
  Watcher::order.clear();
  Watcher::frameThread = std::this_thread::get_id();
  Watcher::offThread = false;
  Watcher::switchOff = nullptr;
  world.Step(0.25f);
  EXPECT_EQ(Watcher::order, animators) << "every animator once, in creation order";
  EXPECT_FALSE(Watcher::offThread);
  EXPECT_EQ(bones[40]->localPosition().y, 2.0f);

  Watcher::order.clear();
  Watcher::switchOff = animators[40];
  world.Step(0.25f);
  EXPECT_FALSE(Watcher::offThread);
  EXPECT_EQ(bones[40]->localPosition().y, 2.0f) << "switched off before its pose was written";
  EXPECT_EQ(bones[41]->localPosition().y, 4.0f);
  EXPECT_EQ(bones[99]->localPosition().y, 4.0f);
  Watcher::switchOff = nullptr;
}

}  // namespace
}  // namespace lc::testing
