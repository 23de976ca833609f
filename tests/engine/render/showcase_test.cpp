/*
 * Loads the Showcase scene from its JSON file through the object builder, draws it in a real
 * window and checks sampled pixels against colours that each part of the scene must show. Scene
 * positions are looked up by object path and projected to pixels, so the checks follow the scene's
 * layout. The comparisons are between channels or against broad limits, not exact colours, because
 * the objects are lit and blended.
 */
#include <filesystem>

#include "engine/data/content.h"
#include "engine/data/json_file.h"
#include "engine/data/object_builder.h"
#include "engine/render/line_renderer.h"
#include "tests/engine/render/gl_test_window.h"

namespace lc {
namespace {

// The showcase scene, drawn as a player would see it: lit shapes, a see-through pane, sprites,
// a laser line and particles. The picture is kept beside the test (showcase.png) to look at.
class ShowcaseTest : public test::GlWindowTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    data::Content::Current().SetRoot(LC_SOURCE_DIR "/content");
    nlohmann::json scene;
    std::string error;
    ASSERT_TRUE(data::ReadJsonFile(LC_SOURCE_DIR "/content/scenes/Showcase.json", scene, error))
        << error;
    data::ObjectBuilder builder(world(), *world().activeScene(), "Showcase.json");
    for (const auto& d : scene["objects"])
      ASSERT_NE(builder.Build(d, nullptr), nullptr) << builder.error();
    ASSERT_TRUE(builder.Finish()) << builder.error();
  }
  // A missing path is reported with EXPECT, since ASSERT cannot be used in a function that returns
  // a value. The origin is then returned, so the test carries on with a failure already recorded.
  Vec3 At(const char* path) {
    GameObject* go = world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->transform().position() : Vec3(0);
  }
};

TEST_F(ShowcaseTest, DrawsTheSceneInPortrait) {
  Open(540, 960);
  for (int i = 0; i < 40; ++i) Frame();
  std::string error;
  ASSERT_TRUE(window_->CaptureScreenshot("showcase.png", error)) << error;

  const test::Rgb player = PixelAt(At("/Player"));
  EXPECT_GT(player.b, player.r + 20) << "the hero's blue suit";
  const test::Rgb enemy = PixelAt(At("/Enemy") + Vec3(0, 0.3f, 0));
  EXPECT_GT(enemy.r, enemy.g + 20) << "the enemy's red suit";
  const test::Rgb strip = PixelAt(At("/Bar/Neon Strip") + Vec3(0.8f, 0, 0));  // between stools
  EXPECT_GT(strip.r, 180);
  EXPECT_GT(strip.b, 120);
  EXPECT_LT(strip.g, 120);
  const test::Rgb ring = PixelAt(At("/Player") + Vec3(0, -0.98f, -0.615f));
  EXPECT_GT(ring.g, ring.r + 50) << "the cyan ring on the floor " << ring.r << " " << ring.g;
  EXPECT_GT(ring.b, ring.r + 50) << ring.b;
  const auto* line = world().FindByPath("/Laser")->GetComponent<LineRenderer>();
  // Samples the beam 30% of the way from its first point to its second, so the check follows the
  // laser if the scene moves it.
  const test::Rgb laser = PixelAt(glm::mix(line->positions[0], line->positions[1], 0.3f));
  EXPECT_GT(laser.r, laser.g + 60) << "the red laser";
  // The floor is lit, not the clear colour.
  EXPECT_GT(PixelAt({-1, 0, -1.5f}).Brightness(), 40);
}

TEST_F(ShowcaseTest, DrawsTheSceneInLandscapeWithFocusBlur) {
  // Set before Open, so the window takes its shape from it: the 540 by 960 portrait size comes out
  // 960 wide.
  Screen::Current().orientation = ScreenOrientation::LandscapeLeft;
  Open(540, 960);
  EXPECT_EQ(Screen::Current().width, 960);
  PostEffects::Current().focusBlur = 0.8f;
  for (int i = 0; i < 10; ++i) Frame();
  std::string error;
  ASSERT_TRUE(window_->CaptureScreenshot("showcase_landscape_blur.png", error)) << error;
  const test::Rgb player = PixelAt(At("/Player"));
  EXPECT_GT(player.b, player.r + 20);
}

}  // namespace
}  // namespace lc
