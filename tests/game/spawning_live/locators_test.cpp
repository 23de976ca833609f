// Off-screen locators on an aiming frame of 200 x 200 pixels centred on a 540 x 960 screen.
#include "game/ai/placement/locators.h"
#include "engine/data/prefab.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "game/ai/gameplay_zone.h"
#include "game/ai/placement/locator_manager.h"
#include "game/ai/register_ai.h"
#include "game/core/enemy_attributes.h"
#include "tests/game/spawning_live/spawn_test_level.h"

namespace lc::test {
namespace {

class LocatorsTest : public SpawnTest {
 protected:
  static constexpr float kFrameRight = 370;  // 270 + 100

  void SetUp() override {
    SpawnTest::SetUp();
    RegisterUiComponents();
    RegisterAIComponents();
    stats_->absoluteMaxEnemies = 0;  // a pool of one locator
    world().CreateObject("LocatorContainer");
    GameObject& aiming = world().CreateObject("Aiming");
    // Positions are in screen pixels: the frame covers x from 170 to 370 and y from 380 to 580.
    aiming.transform().SetPosition(Vec3(270, 480, 0));
    aiming.AddComponent<RectTransform>().SetSizeDelta(Vec2(200, 200));
    aiming.AddComponent<BoxCollider2D>().size = Vec2(200, 200);
    aiming.AddComponent<GameplayZone>();
    manager_ = &aiming.AddComponent<LocatorManager>();
    std::string error;
    // The template is assigned before the Step below, so the manager has it in its first frame.
    manager_->locator.asset = data::Prefab::Load(
        std::string(LC_SOURCE_DIR) + "/content/prefabs/Locator.json", "Locator", error);
    ASSERT_TRUE(manager_->locator) << error;
    Step();
  }

  CharacterMotor& Enemy(const Vec3& at) { return MakeCharacter("Enemy", "Enemy", at, false, true); }

  // Finds a locator by the enemy it follows; nullptr means that no locator has this enemy as its
  // target.
  Locators* LocatorOf(const GameObject& enemy) {
    std::vector<Locators*> all;
    world().FindObjectsOfType(all);
    for (Locators* l : all)
      if (l->target.Get() == &enemy) return l;
    return nullptr;
  }
  static bool ImagesShown(const Locators& l) {
    std::vector<Image*> images;
    l.gameObject().GetComponentsInChildren(images, true);
    bool any = false;
    // One enabled image is enough for true, so false means that the whole marker is hidden.
    for (Image* i : images) any = any || i->enabled();
    return any;
  }

  LocatorManager* manager_ = nullptr;
};

TEST_F(LocatorsTest, MarkerHidesInsideTheFrameAndSitsJustOutsideItsNearestEdge) {
  // Straight ahead of the camera, the enemy projects near the middle of the screen and so inside
  // the frame.
  CharacterMotor& enemy = Enemy(Vec3(0, 0, 10));
  manager_->Assign(enemy.gameObject());
  Frames(2);
  Locators* locator = LocatorOf(enemy.gameObject());
  ASSERT_TRUE(locator);
  // A locator in use hangs under the aiming frame; once released it goes back under
  // LocatorContainer.
  EXPECT_EQ(&locator->transform().parent()->gameObject(), world().Find("Aiming"));
  EXPECT_FALSE(ImagesShown(*locator));

  enemy.transform().SetPosition(Vec3(3, 0, 10));  // on screen, right of the frame
  Frames(2);
  const Vec3 p = Camera::main()->WorldToScreenPoint(enemy.Body());
  // These three assertions check the setup: the body is right of the frame and level with it,
  // which makes the right edge the nearest one.
  ASSERT_GT(p.x, kFrameRight);
  ASSERT_GT(p.y, 380);
  ASSERT_LT(p.y, 580);
  EXPECT_TRUE(ImagesShown(*locator));
  EXPECT_FLOAT_EQ(locator->transform().localScale().x, 0.5f);
  // Half of the 48-pixel marker at half scale, plus a 2-pixel gap.
  EXPECT_NEAR(locator->transform().position().x, kFrameRight + 14, 0.01f);
  // The marker is held at the edge in x, here 370 + 12 + 2 = 384, but keeps the height of the
  // body.
  EXPECT_NEAR(locator->transform().position().y, p.y, 0.01f);
}

TEST_F(LocatorsTest, LocatorOfADeadEnemyReturnsToThePoolForTheNextOne) {
  CharacterMotor& first = Enemy(Vec3(0, 0, 10));
  manager_->Assign(first.gameObject());
  Step();
  Locators* locator = LocatorOf(first.gameObject());
  ASSERT_TRUE(locator);

  CharacterMotor& second = Enemy(Vec3(2, 0, 10));
  manager_->Assign(second.gameObject());  // the only copy is taken: silently none
  Step();
  EXPECT_EQ(LocatorOf(second.gameObject()), nullptr);

  first.IsAlive = false;
  Step();
  EXPECT_FALSE(locator->gameObject().activeSelf());
  EXPECT_FALSE(locator->target);
  EXPECT_EQ(&locator->transform().parent()->gameObject(), world().Find("LocatorContainer"));

  manager_->Assign(second.gameObject());
  Step();
  EXPECT_EQ(LocatorOf(second.gameObject()), locator);

  // Killed and replaced before the locator's own update sees the death (several kills in one
  // frame, topped up at once): the dead enemy's copy is taken back for the new one.
  CharacterMotor& third = Enemy(Vec3(-2, 0, 10));
  second.IsAlive = false;
  manager_->Assign(third.gameObject());
  EXPECT_EQ(LocatorOf(third.gameObject()), locator);
  EXPECT_EQ(LocatorOf(second.gameObject()), nullptr);
  Step();
  EXPECT_TRUE(locator->gameObject().activeSelf());
  EXPECT_EQ(locator->target.Get(), &third.gameObject());
}

// The camera turns instead of the enemy moving, so the enemy stays put on the floor: a camera
// turned left sees it on the right, one tilted down sees it above the middle, and so on.
TEST_F(LocatorsTest, ArrowPointsFromTheScreensCentreTowardTheEnemy) {
  struct Case {
    const char* side;
    Vec3 cameraEuler;  // pitch (down is positive), yaw (right is positive)
    Vec2 roughly;      // the side of the screen's centre where the enemy shows
  };
  const Case cases[] = {
      {"right", {0, -25, 0}, {1, 0}},       {"left", {0, 25, 0}, {-1, 0}},
      {"above", {25, 0, 0}, {0, 1}},        {"below", {-22, 0, 0}, {0, -1}},
      {"upper left", {25, 25, 0}, {-1, 1}},
  };
  CharacterMotor& enemy = Enemy(Vec3(0, 0, 10));
  manager_->Assign(enemy.gameObject());
  Step();
  Locators* locator = LocatorOf(enemy.gameObject());
  ASSERT_TRUE(locator);
  ASSERT_TRUE(locator->arrow);
  const Transform& arrow = locator->arrow->transform();
  Transform& camera = Camera::main()->transform();
  const Vec2 centre(270, 480);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    camera.SetEulerAngles(c.cameraEuler);
    Frames(2);
    const Vec2 toEnemy =
        glm::normalize(Vec2(Camera::main()->WorldToScreenPoint(enemy.Body())) - centre);
    ASSERT_GT(glm::dot(toEnemy, glm::normalize(c.roughly)), 0.9f);
    ASSERT_TRUE(ImagesShown(*locator));
    const Vec2 pointing(arrow.TransformDirection(Vec3(1, 0, 0)));
    EXPECT_GT(glm::dot(glm::normalize(pointing), toEnemy), 0.9998f);  // within about a degree
    // Only the arrow turns: the marker's square stays upright for the frame's edge to push.
    EXPECT_EQ(locator->transform().rotation(), Quat(1, 0, 0, 0));
  }
}

// Enemies around the camera at (0, 1.7, -10), which looks along +Z. A point behind it projects
// mirrored through the screen's centre (straight behind, right into the frame); the marker must
// still sit on the enemy's side of the frame with its arrow pointing there.
TEST_F(LocatorsTest, MarkerAndArrowTakeTheEnemysSideAllAroundTheCamera) {
  enum Edge { kLeft, kRight, kTop, kBottom };
  struct Case {
    const char* where;
    Vec3 enemy;
    Edge edge;
  };
  const Case cases[] = {
      {"ahead, right", {4, 0, -5}, kRight},
      {"level with it, right", {5, 0, -10}, kRight},
      {"behind, right", {4, 0, -11}, kRight},
      {"behind, left", {-4, 0, -12}, kLeft},
      {"straight behind", {0, 0, -14}, kBottom},
      {"behind, high up", {0, 8, -12}, kTop},
      {"behind, low and left", {-1, -6, -13}, kBottom},
  };
  CharacterMotor& enemy = Enemy(Vec3(0, 0, 10));
  manager_->Assign(enemy.gameObject());
  Step();
  Locators* locator = LocatorOf(enemy.gameObject());
  ASSERT_TRUE(locator && locator->arrow);
  const Camera& camera = *Camera::main();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    enemy.transform().SetPosition(c.enemy);
    Frames(2);
    ASSERT_TRUE(ImagesShown(*locator));
    // Seen from the camera, the enemy's side is its (x, y) in the camera's own frame; on the
    // screen (square pixels) the direction from the centre is the same, in front or behind.
    const Vec3 seen = camera.transform().InverseTransformPoint(enemy.Body());
    const Vec2 side = glm::normalize(Vec2(seen));
    const Vec2 pointing(locator->arrow->transform().TransformDirection(Vec3(1, 0, 0)));
    EXPECT_GT(glm::dot(glm::normalize(pointing), side), 0.999f);
    const Vec3 at = locator->transform().position();
    switch (c.edge) {
      case kLeft:
        EXPECT_LT(at.x, 170);
        break;
      case kRight:
        EXPECT_GT(at.x, kFrameRight);
        break;
      case kTop:
        EXPECT_GT(at.y, 580);
        break;
      case kBottom:
        EXPECT_LT(at.y, 380);
        break;
    }
  }
}

// The pool holds one copy, so each enemy below gets the same locator from the one before.
TEST_F(LocatorsTest, ArrowTakesTheRankColourAndAPooledCopyForgetsIt) {
  const auto arrowColor = [&](CharacterMotor& enemy) {
    manager_->Assign(enemy.gameObject());
    Step();
    const Locators* locator = LocatorOf(enemy.gameObject());
    EXPECT_TRUE(locator && locator->arrow);
    const Vec4 color =
        locator && locator->arrow ? locator->arrow->GetComponent<Image>()->color : Vec4(-1);
    enemy.IsAlive = false;
    Step();
    return color;
  };
  const auto ranked = [&](EnemyRanks rank) {
    return
        [rank](CharacterMotor& m) { m.gameObject().AddComponent<EnemyAttributes>().SetRank(rank); };
  };
  const Vec4 unknown = arrowColor(Enemy(Vec3(0, 0, 10)));
  const Vec4 sergeant = arrowColor(
      MakeCharacter("Enemy", "Enemy", Vec3(0, 0, 10), false, true, ranked(EnemyRanks::Sergeant)));
  const Vec4 afterwards = arrowColor(Enemy(Vec3(0, 0, 10)));

  std::vector<Locators*> all;
  world().FindObjectsOfType(all, true);
  ASSERT_EQ(all.size(), 1u);
  ASSERT_EQ(all[0]->rankColors.size(), 5u);  // one per rank
  EXPECT_EQ(sergeant, all[0]->rankColors[static_cast<std::size_t>(EnemyRanks::Sergeant)]);
  EXPECT_NE(sergeant, unknown);
  EXPECT_EQ(afterwards, unknown);
}

}  // namespace
}  // namespace lc::test
