// A zone keeps its screen box between asks: every change that moves the box must show in the
// next answer.
#include <functional>
#include <vector>

#include "engine/ui/box_collider_2d.h"
#include "engine/ui/ui_components.h"
#include "game/ai/gameplay_zone.h"
#include "game/ai/register_ai.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {
namespace {

class GameplayZoneTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    RegisterUiComponents();
    RegisterAIComponents();
  }
};

// The steps build on each other, so each row's points hold only after all the rows above it. Most
// outside points lay inside the box one step earlier, which exposes an answer given from a stale
// box.
TEST_F(GameplayZoneTest, AnswersFollowEveryChangeOfTheBox) {
  GameObject& element = world().CreateObject("Aiming");
  element.transform().SetPosition(Vec3(100, 100, 0));
  auto& box = element.AddComponent<BoxCollider2D>();
  box.size = Vec2(50, 50);
  const auto& zone = element.AddComponent<GameplayZone>();
  GameObject& parent = world().CreateObject("HUD");

  struct Case {
    const char* change;
    std::function<void()> apply;
    Vec2 inside, outside;
  };
  // Edges count as inside: a box 50 wide centred on x = 100 ends at 125, so 125 is in and 126 is
  // out. Moving twice catches a box that is refreshed only once. In the last row the parent sits
  // at y = -100 and doubles the local (300, 100) and the offset of 100, giving the centre (600,
  // -100 + 200 + 200) = (600, 300).
  const std::vector<Case> cases = {
      {"as placed", [] {}, {125, 100}, {126, 100}},
      {"root moved",
       [&] { element.transform().SetPosition(Vec3(200, 100, 0)); },
       {200, 100},
       {100, 100}},
      {"moved again",
       [&] { element.transform().SetPosition(Vec3(300, 100, 0)); },
       {300, 100},
       {200, 100}},
      {"resized", [&] { box.size = Vec2(400, 50); }, {101, 100}, {300, 126}},
      {"offset", [&] { box.offset = Vec2(0, 100); }, {300, 200}, {300, 100}},
      {"parented",
       [&] { element.transform().SetParent(&parent.transform(), true); },
       {300, 200},
       {300, 100}},
      {"parent moved",
       [&] { parent.transform().SetPosition(Vec3(0, -100, 0)); },
       {300, 100},
       {300, 200}},
      {"parent scaled",
       [&] { parent.transform().SetLocalScale(Vec3(2, 2, 1)); },
       {600, 300},
       {300, 100}},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_TRUE(zone.isInside(c.inside)) << c.change;
    EXPECT_FALSE(zone.isInside(c.outside)) << c.change;
  }

  // Another collider put in its place.
  GameObject& other = world().CreateObject("Other");
  other.transform().SetPosition(Vec3(-500, -500, 0));
  auto& otherBox = other.AddComponent<BoxCollider2D>();
  // Fetched again because `zone` is a const reference. The zone stays on its element but must now
  // follow the other object's transform, and (600, 300), the old centre, must no longer answer.
  element.GetComponent<GameplayZone>()->zoneCollider.Set(&otherBox);
  EXPECT_TRUE(zone.isInside(Vec2(-500, -500)));
  EXPECT_FALSE(zone.isInside(Vec2(600, 300)));
}

}  // namespace
}  // namespace lc::test
