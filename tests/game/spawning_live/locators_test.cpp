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

  // The flag is set directly and no death message is sent, so the locator has to notice the change
  // by itself.
  first.IsAlive = false;
  Step();
  EXPECT_FALSE(locator->gameObject().activeSelf());
  // The second enemy's failed request was not kept: the freed locator has no target until Assign
  // is called again.
  EXPECT_FALSE(locator->target);
  EXPECT_EQ(&locator->transform().parent()->gameObject(), world().Find("LocatorContainer"));

  manager_->Assign(second.gameObject());
  Step();
  // The same pointer shows that the pooled copy was reused rather than a new one made.
  EXPECT_EQ(LocatorOf(second.gameObject()), locator);
}

}  // namespace
}  // namespace lc::test
