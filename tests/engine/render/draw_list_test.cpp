#include "engine/render/draw_list.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_test_world.h"
#include "tests/support/allocation_counter.h"

namespace lc {
namespace {

class Images final : public TextureResolver {
 public:
  int Resolve(std::string_view name) override { return name.empty() ? 0 : name == "Ring" ? 1 : 2; }
};

class DrawListTest : public test::RenderSystemTest {
 protected:
  MeshRenderer& Mesh(PrimitiveMesh mesh, Vec3 p, bool transparent = false) {
    auto& r = Make("Mesh", p).AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material.transparent = transparent;
    return r;
  }
  const DrawList& Build() {
    world().Step(1.0f / 60);  // works out visibility
    list_.Build(*render_->lastView(), images_);
    return list_;
  }
  DrawList list_;
  Images images_;
};

TEST_F(DrawListTest, OpaqueMeshesShareOneDrawPerMeshAndImage) {
  MakeCamera({0, 0, -20});
  for (int i = 0; i < 50; ++i) Mesh(PrimitiveMesh::Box, {float(i % 10) - 5, float(i / 10) - 2, 0});
  for (int i = 0; i < 5; ++i) Mesh(PrimitiveMesh::Sphere, {float(i), 3, 0});
  Mesh(PrimitiveMesh::Box, {0, -3, 0}).material.texture = "Ring";
  Mesh(PrimitiveMesh::Box, {0, 0, -40});  // behind the camera: not drawn
  const DrawList& l = Build();
  ASSERT_EQ(l.opaqueBatches().size(), 3u);
  int total = 0;
  for (const MeshBatch& b : l.opaqueBatches()) total += b.count;
  EXPECT_EQ(total, 56);
  EXPECT_EQ(l.opaqueBatches()[0].count, 50);
  EXPECT_EQ(l.opaqueBatches()[1].texture, 1);
}

// Blended surfaces are drawn far to near whatever order they were made in; sprites and
// see-through meshes sort together.
TEST_F(DrawListTest, SeeThroughThingsGoFarToNear) {
  MakeCamera();
  Mesh(PrimitiveMesh::Box, {0, 0, 5}, true).material.color = {1, 0, 0, 0.5f};
  Make("Far sprite", {0, 0, 20}).AddComponent<SpriteRenderer>().color = {0, 1, 0, 1};
  Mesh(PrimitiveMesh::Box, {0, 0, 10}, true).material.color = {0, 0, 1, 0.5f};
  const DrawList& l = Build();
  // Instances of one batch are drawn in order, so neighbours of one mesh may share a batch.
  ASSERT_EQ(l.transparentBatches().size(), 2u);
  std::vector<Vec4> order;
  for (const MeshBatch& b : l.transparentBatches())
    for (int i = b.first; i < b.first + b.count; ++i) order.push_back(l.instances()[i].color);
  EXPECT_EQ(order, (std::vector<Vec4>{{0, 1, 0, 1}, {0, 0, 1, 0.5f}, {1, 0, 0, 0.5f}}));
  EXPECT_EQ(l.transparentBatches()[0].mesh, PrimitiveMesh::Quad);
  EXPECT_FALSE(l.transparentBatches()[0].cullBackFaces);
  EXPECT_TRUE(l.transparentBatches()[1].cullBackFaces);
}

TEST_F(DrawListTest, BillboardsFaceTheCamera) {
  MakeCamera({0, 5, 0}, {40, 25, 0});
  auto& s = Make("Sprite", {2, 0, 8}, {0, 90, 0}).AddComponent<SpriteRenderer>();
  s.billboard = true;
  s.size = {2, 1};
  const DrawList& l = Build();
  ASSERT_EQ(l.transparentBatches().size(), 1u);
  const MeshInstance& inst = l.instances()[0];
  const Vec3 forward = Camera::main()->transform().forward();
  // The quad's normal is its −Z: the model's Z column points along the camera's view.
  EXPECT_NEAR(glm::dot(glm::normalize(Vec3(inst.model[2])), forward), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(Vec3(inst.model[0])), 2.0f, 1e-5f);
}

TEST_F(DrawListTest, LightsAreTheDirectionalOneAndTheNearestPointLights) {
  MakeCamera();
  auto& sun = Make("Sun", {0, 10, 0}, {90, 0, 0}).AddComponent<Light>();
  sun.lightType = LightType::Directional;
  sun.intensity = 2;
  for (int i = 0; i < kMaxPointLights + 3; ++i) {
    auto& l = Make("Point", {0, 0, 5.0f + float(i)}).AddComponent<Light>();
    l.range = 2;
    l.color = {1, 1, 1, 1};
  }
  Make("Behind", {0, 0, -30}).AddComponent<Light>().range = 2;
  const DrawList& l = Build();
  EXPECT_NEAR(l.lights().direction.y, -1.0f, 1e-5f);
  EXPECT_EQ(l.lights().directionalColor, Vec3(2));
  ASSERT_EQ(l.lights().pointCount, kMaxPointLights);
  for (int i = 0; i < kMaxPointLights; ++i)
    EXPECT_FLOAT_EQ(l.lights().pointPositionRange[i].z, 5.0f + float(i));
}

// Once its buffers have grown, a frame (simulation, culling, building the draw list) makes no
// heap allocation, with moving particles, lines and sprites in the scene.
TEST_F(DrawListTest, AFrameAllocatesNothingOnceWarm) {
  MakeCamera({0, 2, -10});
  for (int i = 0; i < 200; ++i)
    Mesh(i % 2 ? PrimitiveMesh::Box : PrimitiveMesh::Capsule,
         {float(i % 20) - 10, 0, float(i / 20)}, i % 7 == 0);
  for (int i = 0; i < 20; ++i) Make("Sprite", {float(i) - 10, 2, 3}).AddComponent<SpriteRenderer>();
  auto& line = Make("Laser").AddComponent<LineRenderer>();
  line.positions = {{-2, 1, 0}, {0, 1.5f, 3}, {2, 1, 6}};
  GameObject& sparks = Make("Sparks", {0, 1, 2});
  sparks.SetActive(false);
  auto& ps = sparks.AddComponent<ParticleSystem>();
  ps.SetMaxParticles(200);
  ps.emissionRate = 300;
  ps.spread = 180;
  sparks.SetActive(true);
  for (int i = 0; i < 120; ++i) Build();  // warm: the pool fills and buffers reach their size

  if (test::AllocationCount() < 0) GTEST_SKIP() << "allocations are not counted in this build";
  const long before = test::AllocationCount();
  for (int i = 0; i < 60; ++i) {
    line.SetPosition(1, {std::sin(float(i)), 1.5f, 3});
    Build();
  }
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_GT(list_.particles().size(), 100u);
  EXPECT_EQ(list_.lineVertices().size(), 12u);
}

}  // namespace
}  // namespace lc
