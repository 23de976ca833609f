/*
 * Checks which renderers count as visible, without drawing anything. Each test places objects in
 * front of, behind or beside a camera, steps the world one frame so that the render system works
 * out the answers, and then reads isVisible. The answers therefore belong to the last frame,
 * except that switching a renderer off shows at once. World bounds are also read directly, between
 * frames, to check that they are up to date.
 */
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_test_world.h"

namespace lc {
namespace {

class VisibilityTest : public test::RenderSystemTest {
 protected:
  // Every call adds another object named "Box"; tests tell them apart by the returned renderer,
  // not by name.
  MeshRenderer& Box(Vec3 p, Vec3 scale = Vec3(1)) {
    GameObject& go = Make("Box", p);
    go.transform().SetLocalScale(scale);
    return go.AddComponent<MeshRenderer>();
  }
  void Frame() { world().Step(1.0f / 60); }
};

// Headless frames work out isVisible from the main camera's view.
TEST_F(VisibilityTest, FollowsTheMainCamerasView) {
  Camera& cam = MakeCamera();
  cam.farClipPlane = 100;
  struct Case {
    const char* what;
    Vec3 position;
    Vec3 scale;
    bool visible;
  } cases[] = {
      {"in front", {0, 0, 10}, Vec3(1), true},
      {"behind", {0, 0, -10}, Vec3(1), false},
      {"beyond the far plane", {0, 0, 150}, Vec3(1), false},
      {"far to the side", {40, 0, 10}, Vec3(1), false},
      {"mostly off screen, one edge in", {4.8f, 0, 10}, Vec3(4, 1, 1), true},
      {"behind, but long enough to reach in front", {0, 0, -10}, {1, 1, 30}, true},
  };
  std::vector<MeshRenderer*> boxes;
  // The last two rows test extent, not centre. Taking the box as one unit wide, a scale of 4 at x
  // = 4.8 spans 2.8 to 6.8, and a scale of 30 at z = -10 spans -25 to 5, which reaches past the
  // camera at the origin.
  for (const Case& c : cases) boxes.push_back(&Box(c.position, c.scale));
  Frame();
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(boxes[i]->isVisible(), cases[i].visible) << cases[i].what;

  cam.transform().SetEulerAngles({0, 180, 0});  // turn round
  Frame();
  EXPECT_FALSE(boxes[0]->isVisible());
  EXPECT_TRUE(boxes[1]->isVisible());
}

TEST_F(VisibilityTest, SwitchedOffOrUndrawnRenderersAreNotVisible) {
  Camera& cam = MakeCamera();
  MeshRenderer& disabled = Box({0, 0, 5});
  MeshRenderer& inactive = Box({0, 0, 5});
  MeshRenderer& masked = Box({0, 0, 5});
  MeshRenderer& shown = Box({0, 0, 5});
  masked.gameObject().SetLayer(10);
  // Clears only bit 10, the layer the masked box was just put on; the other boxes stay in the
  // camera's mask.
  cam.cullingMask = ~(1u << 10);
  Frame();
  // Shows that the box was visible to begin with, so the later false can only come from switching
  // it off.
  ASSERT_TRUE(disabled.isVisible());
  disabled.SetEnabled(false);
  inactive.gameObject().SetActive(false);
  EXPECT_FALSE(disabled.isVisible());  // at once, not only next frame
  Frame();
  EXPECT_FALSE(disabled.isVisible());
  EXPECT_FALSE(inactive.isVisible());
  EXPECT_FALSE(masked.isVisible());
  EXPECT_TRUE(shown.isVisible());

  cam.SetEnabled(false);  // no main camera: nothing is visible
  Frame();
  EXPECT_FALSE(shown.isVisible());
}

TEST_F(VisibilityTest, SpritesAndLinesUseTheirOwnExtent) {
  MakeCamera();
  GameObject& s = Make("Sprite", {3.5f, 0, 5});
  auto& sprite = s.AddComponent<SpriteRenderer>();
  sprite.size = {0.1f, 0.1f};  // a small sprite just off the right edge
  auto& line = Make("Line").AddComponent<LineRenderer>();
  line.positions = {{-50, 0, 5}, {50, 0, 5}};  // both ends off screen, the middle crosses it
  Frame();
  EXPECT_FALSE(sprite.isVisible());
  EXPECT_TRUE(line.isVisible());
  // Swaps the two outcomes: the sprite's centre is still off screen but it is now wide enough to
  // reach in, and the line no longer crosses the view.
  sprite.size = {4, 4};
  line.positions = {{-50, 0, 5}, {-40, 0, 5}};
  Frame();
  EXPECT_TRUE(sprite.isVisible());
  EXPECT_FALSE(line.isVisible());
}

// Boxes and answers are kept between frames: each must still follow a move of the object or of
// a parent, a changed field, and a turned camera.
TEST_F(VisibilityTest, KeptBoundsAndAnswersFollowParentsFieldsAndTheCamera) {
  Camera& cam = MakeCamera();
  GameObject& rig = Make("Rig");
  MeshRenderer& box = Box({0, 0, 10});
  // The rig is still at the origin with no turn or scale, so the box's local and world positions
  // are the same here.
  box.transform().SetParent(&rig.transform());
  GameObject& s = Make("Sprite", {0, 0, 10});
  s.transform().SetParent(&rig.transform());
  auto& sprite = s.AddComponent<SpriteRenderer>();
  // Works out the expected box from the current matrix each time, so a stale kept value in
  // worldBounds shows as a difference.
  auto fresh = [](const Renderer& r, const BoundingBox& local) {
    return TransformBox(local, r.transform().localToWorldMatrix());
  };
  auto expectBox = [](const BoundingBox& a, const BoundingBox& b) {
    EXPECT_EQ(a.min, b.min);
    EXPECT_EQ(a.max, b.max);
  };
  Frame();
  ASSERT_TRUE(box.isVisible());
  ASSERT_TRUE(sprite.isVisible());

  rig.transform().SetPosition({40, 0, 0});  // the parent moves, the children's own values stay
  Frame();
  EXPECT_FALSE(box.isVisible());
  EXPECT_FALSE(sprite.isVisible());
  expectBox(box.worldBounds(), fresh(box, GetPrimitiveMesh(PrimitiveMesh::Box).bounds));

  // The children are now at (40, 0, 10), and atan(40 / 10) is about 76 degrees, so this turn puts
  // them in the middle of the view.
  cam.transform().SetEulerAngles({0, 76, 0});  // the camera turns towards them
  Frame();
  EXPECT_TRUE(box.isVisible());
  EXPECT_TRUE(sprite.isVisible());

  rig.transform().SetLocalScale(Vec3(3));
  box.mesh = PrimitiveMesh::Plane;
  sprite.size = {2, 5};
  // No frame runs after the changes above, so worldBounds itself has to notice the new parent
  // scale, mesh and size.
  expectBox(box.worldBounds(), fresh(box, GetPrimitiveMesh(PrimitiveMesh::Plane).bounds));
  expectBox(sprite.worldBounds(), fresh(sprite, {{-1, -2.5f, 0}, {1, 2.5f, 0}}));
  sprite.billboard = true;
  // A billboard can face any way, so its box must hold every turn of the sprite. Size (2, 5) under
  // the parent's scale of 3 is 6 by 15, and half that diagonal is about 8.08.
  const BoundingBox round = sprite.worldBounds();
  EXPECT_NEAR(round.extents().x, 0.5f * glm::length(Vec2(6, 15)), 1e-4f);
}

}  // namespace
}  // namespace lc
