// The targeting ring's marks against the enemy's meter.
#include <string>
#include <vector>

#include "engine/render/register_render.h"
#include "engine/render/sprite_renderer.h"
#include "game/ai/ai_controller.h"
#include "game/ai/register_ai.h"
#include "game/hud/progress_bar_progression.h"
#include "game/hud/register_hud.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {
namespace {

const Vec4 kFilled{0.2f, 0.4f, 0.6f, 0.8f};

class TargetingRingTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    RegisterRenderComponents();
    RegisterAIComponents();
    RegisterHudComponents();
  }

  // An enemy with the ring two levels below it, as in the templates: the meter is found
  // through the ancestors.
  ProgressBarProgression& MakeRing(int marks) {
    GameObject& enemy = world().CreateObject("Enemy");
    ai_ = &enemy.AddComponent<AIController>();
    GameObject& hud = world().CreateObject("HUD");
    hud.transform().SetParent(&enemy.transform(), false);
    GameObject& ringObject = world().CreateObject("Ring");
    ringObject.transform().SetParent(&hud.transform(), false);
    auto& ring = ringObject.AddComponent<ProgressBarProgression>();
    GameObject& base = world().CreateObject("Base");
    base.transform().SetParent(&ringObject.transform(), false);
    base.AddComponent<SpriteRenderer>().color = kFilled;
    ring.baseCircle.Set(&base);
    for (int i = 0; i < marks; ++i) {
      GameObject& mark = world().CreateObject("Mark");
      mark.transform().SetParent(&ringObject.transform(), false);
      mark.AddComponent<SpriteRenderer>();
      ring.nodeArray.emplace_back(&mark);
    }
    return ring;
  }

  // F for a filled mark, W for the white one, - for an invisible one, ? for anything else.
  static std::string Pattern(const ProgressBarProgression& ring) {
    std::string out;
    for (const Ref<GameObject>& mark : ring.nodeArray) {
      const Vec4 c = mark->GetComponent<SpriteRenderer>()->color;
      out += c == kFilled ? 'F' : c == Vec4(1) ? 'W' : c.a == 0 ? '-' : '?';
    }
    return out;
  }

  AIController* ai_ = nullptr;
};

TEST_F(TargetingRingTest, MarksFillOnWholeStepsOfTheMeter) {
  struct Case {
    int marks;
    float progress;
    const char* pattern;
  };
  const std::vector<Case> cases = {
      {3, 0, "W--"},        {3, 32, "W--"},      {3, 32.9f, "W--"},   {3, 33, "FW-"},
      {3, 66, "FFW"},       {3, 99, "FFF"},      {3, 100, "FFF"},     {4, 0, "W---"},
      {4, 32, "FW--"},      {4, 33, "FW--"},     {4, 66, "FFW-"},     {4, 99, "FFFW"},
      {4, 100, "FFFF"},     {8, 0, "W-------"},  {8, 32, "FFW-----"}, {8, 33, "FFW-----"},
      {8, 66, "FFFFFW--"},  {8, 95, "FFFFFFFW"}, {8, 96, "FFFFFFFF"}, {8, 99, "FFFFFFFF"},
      {8, 100, "FFFFFFFF"},
  };
  for (int marks : {3, 4, 8}) {
    ProgressBarProgression& ring = MakeRing(marks);
    Step();  // the ring's first frame takes the filled colour and the meter
    ASSERT_EQ(ring.myMotor.Get(), ai_);
    EXPECT_EQ(ring.baseColor, kFilled);
    for (const Case& c : cases) {
      if (c.marks != marks) continue;
      ai_->SetProgress(c.progress);
      Step();
      EXPECT_EQ(Pattern(ring), c.pattern) << marks << " marks at " << c.progress;
    }
    world().DestroyAll();
    Step();
  }
}

// A mark put in another's place after the first frame is coloured, and the one it replaced no
// longer is.
TEST_F(TargetingRingTest, ReplacedMarkIsColouredInItsPlace) {
  ProgressBarProgression& ring = MakeRing(3);
  Step();
  GameObject& old = *ring.nodeArray[0].Get();
  GameObject& mark = world().CreateObject("New Mark");
  mark.AddComponent<SpriteRenderer>();
  ring.nodeArray[0].Set(&mark);
  ai_->SetProgress(50);
  Step();
  EXPECT_EQ(Pattern(ring), "FW-");
  EXPECT_EQ(old.GetComponent<SpriteRenderer>()->color, Vec4(1));  // as the first frame left it
}

// The ring paints again only when the filled count changes, but a mark that gets its sprite late
// or takes another's place while the meter stands still is painted all the same.
TEST_F(TargetingRingTest, LateSpriteAndSwappedMarkArePaintedWithTheMeterStill) {
  ProgressBarProgression& ring = MakeRing(2);
  GameObject& bare = world().CreateObject("Bare Mark");
  ring.nodeArray.emplace_back(&bare);
  ai_->SetProgress(40);
  Step();
  Step();
  bare.AddComponent<SpriteRenderer>().color = Vec4(0.5f);
  Step();
  EXPECT_EQ(Pattern(ring), "FW-");

  GameObject& swapped = world().CreateObject("Swapped Mark");
  swapped.AddComponent<SpriteRenderer>().color = Vec4(0.5f);
  ring.nodeArray[0].Set(&swapped);
  ai_->SetProgress(45);  // the same whole step
  Step();
  EXPECT_EQ(Pattern(ring), "FW-");
}

// A ring without a meter above it, or without marks, leaves its marks as they are.
TEST_F(TargetingRingTest, RingWithoutMeterOrMarksDoesNothing) {
  GameObject& loose = world().CreateObject("Loose Ring");
  auto& ring = loose.AddComponent<ProgressBarProgression>();
  GameObject& mark = world().CreateObject("Mark");
  mark.AddComponent<SpriteRenderer>().color = Vec4(0.5f);
  ring.nodeArray.emplace_back(&mark);
  ring.nodeArray.emplace_back();  // a destroyed or unset mark is skipped
  MakeRing(0);
  Step();
  Step();
  EXPECT_FALSE(ring.myMotor);
  EXPECT_EQ(mark.GetComponent<SpriteRenderer>()->color, Vec4(0.5f));
}

// With more than 100 marks a whole step would be 0 points: each mark then stands for 1 point
// and those past the 100th never fill.
TEST_F(TargetingRingTest, MoreMarksThanMeterPointsStillFill) {
  EXPECT_EQ(TargetingMarkColor(99, 120, 100, kFilled), kFilled);
  EXPECT_EQ(TargetingMarkColor(100, 120, 100, kFilled), Vec4(1));
  EXPECT_EQ(TargetingMarkColor(119, 120, 100, kFilled).a, 0);
  EXPECT_EQ(TargetingMarkColor(0, 0, 50, kFilled).a, 0);
}

}  // namespace
}  // namespace lc::test
