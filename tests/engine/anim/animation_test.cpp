/*
 * Tests keyframe clips on a small scene: a marker object that carries the Animation and an event
 * counter, with an icon child that the tracks move. Clips are written as JSON and read through the
 * field codec, then played by stepping the world in frames of 0.125 s, so most times and poses can
 * be compared exactly. The last part feeds the codec faulty clips and checks that each error names
 * the place of the mistake.
 */
#include "engine/anim/animation.h"

#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "engine/core/type_builder.h"

namespace lc::testing {
namespace {

// The name must equal the "message" text in the clips below, as that is how an event reaches the
// probe's handler.
inline const Message<void> kShow{"OnShowCQCAnimation"};

// Counts the clip's event message.
class EventProbe final : public Behaviour {
 public:
  static void Reflect(TypeBuilder<EventProbe>& t) { t.On(kShow, &EventProbe::OnShow); }
  void OnShow() { ++shows; }
  int shows = 0;
};

// The clips here refer to no scene object or asset, so nothing is resolved and every asset load
// gives null.
struct NullContext final : FieldReadContext {
  void ResolveObject(std::string_view, std::function<bool(GameObject&, std::string&)>) override {}
  std::shared_ptr<const Asset> LoadAsset(std::string_view, std::string_view,
                                         std::string&) override {
    return nullptr;
  }
};

// A read failure marks the test as failed but does not stop it; the clip is returned as far as it
// was read.
AnimationClip ReadClip(const char* json, std::string& error) {
  AnimationClip clip;
  NullContext ctx;
  EXPECT_TRUE(FieldCodec<AnimationClip>::Read(Json::parse(json), clip, ctx, error)) << error;
  return clip;
}

class AnimationTest : public AnimWorldTest {
 protected:
  AnimationTest() {
    ComponentRegistry::Instance().Register<EventProbe, Behaviour>("EventProbe");
    root = &world.CreateObject("Marker");
    icon = &world.CreateObject("Icon");
    // The tracks' path "Icon" is looked up from the object with the Animation, so the icon has to
    // be its child.
    icon->transform().SetParent(&root->transform());
    probe = &root->AddComponent<EventProbe>();
  }
  Animation& Animate(const char* clipJson) {
    std::string error;
    AnimationClip clip = ReadClip(clipJson, error);
    Animation& a = root->AddComponent<Animation>();
    a.clips.push_back(clip);
    return a;
  }
  GameObject* root;
  GameObject* icon;
  EventProbe* probe;
};

// At time t the icon's scale is 4t and its turn about y is 180t degrees. The event comes halfway,
// at 0.25 s, and the icon goes inactive at 0.375 s.
const char* kPopup = R"({"name": "Popup", "length": 0.5,
  "tracks": [{"path": "Icon", "property": "localScale",
              "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [2, 2, 2]}]},
             {"path": "Icon", "property": "localRotation",
              "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]},
             {"path": "Icon", "property": "active", "keys": [{"time": 0.375, "active": false}]}],
  "events": [{"time": 0.25, "message": "OnShowCQCAnimation"}]})";

TEST_F(AnimationTest, ClipPlaysKeysAndEventsThenHoldsItsEndAndStops) {
  Animation& a = Animate(kPopup);
  EXPECT_EQ(a.ClipLength("Popup"), 0.5f);
  EXPECT_EQ(a.ClipLength("Nope"), 0);
  EXPECT_EQ(a.defaultClip(), a.GetClip("Popup"));
  ASSERT_TRUE(a.Play());
  EXPECT_TRUE(a.isPlaying());
  EXPECT_TRUE(a.IsPlaying("Popup"));
  // Play applies the first key at once, before any frame has run.
  EXPECT_EQ(icon->transform().localScale(), Vec3(0));

  Frames(1);  // 0.125 s
  // A quarter of the way from 0 to 2.
  EXPECT_EQ(icon->transform().localScale(), Vec3(0.5f));
  EXPECT_EQ(probe->shows, 0);
  Frames(1);  // 0.25 s: the event's time
  EXPECT_EQ(probe->shows, 1);
  EXPECT_NEAR(icon->transform().localEulerAngles().y, 45, 1e-3f);
  EXPECT_TRUE(icon->activeSelf());
  Frames(1);
  EXPECT_FALSE(icon->activeSelf());
  // Six frames make 0.75 s, past the clip's 0.5 s: it has stopped, keeps the last key's scale and
  // has not sent its event again.
  Frames(3);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_EQ(icon->transform().localScale(), Vec3(2));
  EXPECT_EQ(probe->shows, 1);
}

TEST_F(AnimationTest, StopKeepsThePoseAndPlayStartsOverFromTheBeginning) {
  Animation& a = Animate(kPopup);
  a.Play("Popup");
  Frames(1);
  a.Stop();
  EXPECT_FALSE(a.isPlaying());
  Frames(2);
  EXPECT_EQ(icon->transform().localScale(), Vec3(0.5f));
  // Playing the clip that already plays goes on; a stopped one starts over.
  a.Play("Popup");
  // The stopped clip starts over, so this frame ends at 0.125 s. The second Play changes nothing,
  // and the next frame reaches 0.25 s and the event, which the first go never got to.
  Frames(1);
  a.Play("Popup");
  Frames(1);
  EXPECT_EQ(a.time(), 0.25f);
  EXPECT_EQ(probe->shows, 1);
  // A name that is not found leaves the running clip alone.
  EXPECT_FALSE(a.Play("Missing"));
  EXPECT_TRUE(a.IsPlaying("Popup"));
}

TEST_F(AnimationTest, LoopingClipWrapsAndFiresItsEventOncePerPass) {
  Animation& a = Animate(R"({"name": "Pulse", "length": 0.25, "loop": true,
    "events": [{"time": 0, "message": "OnShowCQCAnimation"}]})");
  a.Play("Pulse");
  Frames(1);
  EXPECT_EQ(probe->shows, 1);  // time 0, in the first step
  // The second frame reaches 0.25 s, the clip's length, so time wraps to 0 and the event at 0
  // fires for the new pass.
  Frames(1);
  EXPECT_EQ(probe->shows, 2);
  EXPECT_EQ(a.time(), 0);
  Frames(2);
  EXPECT_EQ(probe->shows, 3);
  // A very long step does not fire the event for every pass it skips.
  world.Step(0.3f);  // clamped to a third of a second: more than one pass
  EXPECT_LE(probe->shows, 5);
  EXPECT_TRUE(a.isPlaying());
}

TEST_F(AnimationTest, PlaysAutomaticallyOnEnableAndFollowsScaledTime) {
  GameObject& footprint = world.CreateObject("Footprint");
  // Inactive while the clip is added, so that enabling the object finds one to play.
  footprint.SetActive(false);
  Animation& a = footprint.AddComponent<Animation>();
  std::string error;
  a.clips.push_back(ReadClip(R"({"name": "Fade", "length": 2})", error));
  footprint.SetActive(true);
  EXPECT_TRUE(a.IsPlaying("Fade"));
  world.SetTimeScale(0.5f);
  Frames(4);
  // Four frames of 0.125 s at half speed.
  EXPECT_EQ(a.time(), 0.25f);
}

// One faulty clip and a part of the error it must give. PrintTo makes a failing case show its name
// instead of raw bytes.
struct BadClip {
  const char* name;
  const char* json;
  const char* expected;
  friend void PrintTo(const BadClip& c, std::ostream* os) { *os << c.name; }
};
class BadClipTest : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClipTest, IsRefusedWithItsPlace) {
  AnimationClip clip;
  NullContext ctx;
  std::string error;
  EXPECT_FALSE(FieldCodec<AnimationClip>::Read(Json::parse(GetParam().json), clip, ctx, error));
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// The indices in the expected texts count from 0, so keys[1] is the second key. The closing lambda
// names each test after its case, so case names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadClipTest,
    ::testing::Values(
        BadClip{"NoLength", R"({"name": "A", "length": 0})", "clip \"A\": length: is 0"},
        BadClip{"UnknownField", R"({"name": "A", "speed": 2})", "unknown field \"speed\""},
        BadClip{"Property", R"({"name": "A", "tracks": [{"property": "colour", "keys": []}]})",
                "unknown value \"colour\""},
        BadClip{
            "KeysOutOfOrder",
            R"({"name": "A", "tracks": [{"property": "localScale", "keys": [{"time": 0.5}, {"time": 0.2}]}]})",
            "tracks[0].keys[1].time: is 0.2"},
        BadClip{
            "KeyAfterEnd",
            R"({"name": "A", "length": 1, "tracks": [{"property": "active", "keys": [{"time": 2}]}]})",
            "tracks[0].keys[0].time: is 2"},
        BadClip{"EventMessage", R"({"name": "A", "events": [{"time": 0.1}]})",
                "events[0].message: empty"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::testing
