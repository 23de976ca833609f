// The physics helpers: a character on top of cover drops off it, and a ramp holds a character
// that stands still on it.
#include "engine/physics/physics.h"
#include "game/ai/placement/cover_list.h"
#include "game/motor/cover_vault_fallback.h"
#include "game/motor/fix_angle_slippage.h"
#include "tests/game/dodge/dodge_test_world.h"

namespace lc::test {
namespace {

class FallbackTest : public DodgeTest {
 protected:
  void SetUp() override {
    DodgeTest::SetUp();
    ComponentRegistry::Instance().Register<CoverList, Behaviour>("CoverList");
  }

  // The level's "Cover": one piece as the level builds it, a solid sofa on "CoverObject"
  // (z 3..4, 1 m high) with the shelter strip in front of it tagged "Cover" (a trigger).
  void MakeLevelCover() {
    GameObject& root = world().CreateObject("Cover");
    root.AddComponent<CoverList>();
    GameObject& piece = world().CreateObject("Sofa");
    piece.transform().SetParent(&root.transform(), false);
    BoxCollider& body = Box("Body", Vec3(0, 0.5f, 3.5f), Vec3(4, 1, 1), kCoverObjectLayer);
    body.transform().SetParent(&piece.transform(), true);
    BoxCollider& strip = Box("Sofa S", Vec3(0, 0.5f, 2.6f), Vec3(4, 1, 0.8f), kCoverLayer);
    strip.SetIsTrigger(true);
    strip.gameObject().SetTag("Cover");
    strip.transform().SetParent(&piece.transform(), true);
    body_ = &body;
    strip_ = &strip;
  }
  CharacterMotor& MakeFallingBack(const Vec3& at) {
    return MakeCharacter("Hero", "Player", at, false, false, [](CharacterMotor& m) {
      m.gameObject().AddComponent<CoverVaultFallback>();
    });
  }

  BoxCollider* body_ = nullptr;
  BoxCollider* strip_ = nullptr;
};

TEST_F(FallbackTest, CharacterOnTopOfCoverDropsThroughItAndGetsItBackOnceClear) {
  MakeLevelCover();
  CharacterMotor& hero = MakeFallingBack(Vec3(0, 1.0f, 3.5f));
  auto& fallback = *hero.GetComponent<CoverVaultFallback>();
  Collider& own = *hero.myCollider;
  Step();
  EXPECT_TRUE(fallback.IsIgnoring());
  EXPECT_TRUE(Physics::GetIgnoreCollision(own, *body_));
  EXPECT_TRUE(Physics::GetIgnoreCollision(own, *strip_));

  // Through the sofa to the floor. The probe now finds the floor, but the sofa stays passable
  // while the character stands inside it: contact back there would throw it out.
  Seconds(1);
  EXPECT_NEAR(hero.transform().position().y, 0.0f, 0.02f);
  EXPECT_FALSE(fallback.IsIgnoring());
  EXPECT_TRUE(fallback.IsRestoring());
  EXPECT_FALSE(Physics::GetIgnoreCollision(own, *strip_));
  EXPECT_TRUE(Physics::GetIgnoreCollision(own, *body_));

  Walk(hero, -kForward, 60);
  EXPECT_FALSE(fallback.IsRestoring());
  EXPECT_FALSE(Physics::GetIgnoreCollision(own, *body_));
  Walk(hero, kForward, 90);  // solid again: it stops at the sofa's face
  EXPECT_NEAR(hero.transform().position().z, 3.0f - stats_->characterRadius, 0.05f);
}

TEST_F(FallbackTest, RampHoldsACharacterStandingOnItUntilItWalksOff) {
  BoxCollider& ramp = Box("Ramp", Vec3(0, 0, 4), Vec3(4, 0.4f, 8));
  ramp.transform().SetRotation(AngleAxis(-15, kRight));
  ramp.gameObject().AddComponent<FixAngleSlippage>();
  CharacterMotor& hero = MakeHero(Vec3(0, 2.5f, 5));
  Seconds(1);
  ASSERT_TRUE(hero.inRamp);
  const Vec3 resting = hero.transform().position();
  ASSERT_GT(resting.y, 0.3f);  // on the ramp, not the floor
  Seconds(2);
  EXPECT_LT(glm::distance(hero.transform().position(), resting), 0.01f);

  Walk(hero, kRight, 90);
  EXPECT_FALSE(hero.inRamp);
}

}  // namespace
}  // namespace lc::test
