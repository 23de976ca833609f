// Renderers culled through the root of their hierarchy: whatever moves, each renderer's answer
// must be the one its own world box gives against the view.
#include <cstdint>
#include <vector>

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_test_world.h"

namespace lc {
namespace {

class CullGroupsTest : public test::RenderSystemTest {
 protected:
  // A fixed sequence, the same on every machine.
  float Uniform(float lo, float hi) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return lo + (hi - lo) * static_cast<float>(state_ >> 40) / 16777216.0f;
  }
  int Below(int n) { return static_cast<int>(Uniform(0, static_cast<float>(n) - 0.001f)); }

  GameObject& Child(GameObject& parent, const char* name, Vec3 at) {
    GameObject& go = Make(name);
    go.transform().SetParent(&parent.transform(), false);
    go.transform().SetLocalPosition(at);
    return go;
  }
  Renderer& Mesh(GameObject& go, PrimitiveMesh mesh) {
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    renderers_.push_back(&r);
    return r;
  }
  Renderer& Flat(GameObject& go, float size, bool billboard = false) {
    auto& r = go.AddComponent<SpriteRenderer>();
    r.size = Vec2(size);
    r.billboard = billboard;
    renderers_.push_back(&r);
    return r;
  }

  // An enemy's shape: parts one and two levels down, a flat ring, a camera-facing sprite, a
  // part on the root itself and one too deep to be placed in a group.
  GameObject& Figure(Vec3 at) {
    GameObject& root = Make("Figure", at);
    Mesh(root, PrimitiveMesh::Cylinder);
    Mesh(Child(root, "Torso", {0, 0.9f, 0}), PrimitiveMesh::Capsule);
    Mesh(Child(root, "Head", {0, 1.65f, 0}), PrimitiveMesh::Sphere);
    GameObject& bars = Child(root, "Bars", {0, 1.4f, 0});
    for (int i = 0; i < 3; ++i)
      Mesh(Child(bars, "Bar", {-0.3f + 0.12f * float(i), 0, 0}), PrimitiveMesh::Box);
    GameObject& ring = Child(root, "Ring", {0, 0.03f, 0});
    for (int i = 0; i < 4; ++i) {
      GameObject& mark = Child(ring, "Mark", {0.8f * float(i % 2), 0, 0.8f * float(i / 2)});
      mark.transform().SetLocalEulerAngles({90, 0, 0});
      Flat(mark, 0.2f);
    }
    Flat(Child(root, "Badge", {0, 2.2f, 0}), 0.5f, /*billboard=*/true);
    GameObject& a = Child(root, "A", {0.2f, 0, 0});
    GameObject& b = Child(a, "B", {0, 0.2f, 0});
    GameObject& c = Child(b, "C", {0, 0, 0.2f});
    Mesh(Child(c, "Deep", {0.1f, 0.1f, 0.1f}), PrimitiveMesh::Box);
    return root;
  }

  void ExpectOwnAnswers(const Camera& cam, int frame) {
    const Frustum view = Frustum::FromMatrix(cam.projectionMatrix() * cam.worldToCameraMatrix());
    for (Renderer* r : renderers_) {
      const bool own = r->isActiveAndEnabled() && view.Intersects(r->worldBounds());
      EXPECT_EQ(r->isVisible(), own) << r->gameObject().Path() << " in frame " << frame;
      (own ? seenVisible_ : seenHidden_) = true;
    }
  }

  std::vector<Renderer*> renderers_;
  std::uint64_t state_ = 7;
  bool seenVisible_ = false, seenHidden_ = false;
};

TEST_F(CullGroupsTest, EveryRendererGetsItsOwnBoxsAnswerWhateverMoves) {
  Camera& cam = MakeCamera();
  cam.farClipPlane = 60;
  std::vector<GameObject*> roots;
  for (int i = 0; i < 8; ++i)
    roots.push_back(&Figure({Uniform(-30, 30), Uniform(-2, 2), Uniform(-10, 50)}));
  // Scenery all around the camera: its box always lies across the view's edge.
  GameObject& scenery = Make("Scenery");
  for (int i = 0; i < 12; ++i)
    Mesh(Child(scenery, "Prop", {Uniform(-40, 40), 0, Uniform(-40, 40)}), PrimitiveMesh::Box);
  auto& line = Make("Line").AddComponent<LineRenderer>();
  line.positions = {{-5, 0, 10}, {5, 0, 10}};
  renderers_.push_back(&line);

  int answeredFrames = 0;
  for (int frame = 0; frame < 400; ++frame) {
    cam.transform().SetPosition({Uniform(-3, 3), Uniform(0, 2), Uniform(-3, 3)});
    cam.transform().SetEulerAngles({Uniform(-10, 20), 8.0f * float(frame), 0});
    for (GameObject* root : roots) {
      if (Uniform(0, 1) < 0.5f) continue;  // half the figures stand still in a frame
      Transform& t = root->transform();
      t.SetPosition(t.position() + Vec3(Uniform(-2, 2), 0, Uniform(-2, 2)));
      t.Rotate({0, Uniform(-30, 30), Uniform(-5, 5)});
    }
    // Now and then a part moves under its root, changes its shape, switches off or on, moves
    // to another root, or a root is scaled.
    Renderer& r = *renderers_[static_cast<std::size_t>(Below(int(renderers_.size())))];
    switch (Below(7)) {
      case 0:
        r.transform().SetLocalPosition(r.transform().localPosition() +
                                       Vec3(Uniform(-8, 8), 0, Uniform(-8, 8)));
        break;
      case 1:
        if (auto* mesh = dynamic_cast<MeshRenderer*>(&r))
          mesh->mesh =
              mesh->mesh == PrimitiveMesh::Plane ? PrimitiveMesh::Box : PrimitiveMesh::Plane;
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(&r)) sprite->size *= 6;
        break;
      case 2:
        r.SetEnabled(!r.enabled());
        break;
      case 3:
        if (r.transform().parent())
          r.transform().SetParent(&roots[static_cast<std::size_t>(Below(8))]->transform(), false);
        break;
      case 4:
        roots[static_cast<std::size_t>(Below(8))]->transform().SetLocalScale(
            {Uniform(0.5f, 3), Uniform(0.5f, 3), Uniform(0.5f, 3)});
        break;
      default:
        break;
    }
    world().Step(1.0f / 60);
    ExpectOwnAnswers(cam, frame);
    if (RenderRegistry::Current().cullGroups().answered() > 0) ++answeredFrames;
  }
  EXPECT_TRUE(seenVisible_);
  EXPECT_TRUE(seenHidden_);
  EXPECT_GT(answeredFrames, 200) << "the groups hardly ever answered: the test shows nothing";
}

// A level's scenery around a camera that glides and turns slowly: the boxes keep their answers
// against the culling reference for a while, and each must still be the one its box gives now,
// on the edges of the view too.
TEST_F(CullGroupsTest, StillBoxesKeepAnswersThatStandWhileTheCameraGlides) {
  Camera& cam = MakeCamera();
  cam.farClipPlane = 40;
  GameObject& level = Make("Level");
  for (int x = -30; x <= 30; x += 3)
    for (int z = -30; z <= 45; z += 3)
      Mesh(Child(level, "Prop", {float(x), Uniform(-1, 1), float(z)}), PrimitiveMesh::Box);
  int framesWithKeptAnswers = 0;
  for (int frame = 0; frame < 300; ++frame) {
    cam.transform().SetPosition({0.05f * float(frame), 0.5f, 0.03f * float(frame)});
    cam.transform().SetEulerAngles({5, 0.4f * float(frame), 0});
    if (frame == 150) level.transform().SetPosition({0.5f, 0, 0});  // the whole level moves once
    world().Step(1.0f / 60);
    ExpectOwnAnswers(cam, frame);
    if (RenderRegistry::Current().cullingReference().held() > 0) ++framesWithKeptAnswers;
  }
  EXPECT_GT(framesWithKeptAnswers, 200) << "no answer stood: the test shows nothing";
}

}  // namespace
}  // namespace lc
