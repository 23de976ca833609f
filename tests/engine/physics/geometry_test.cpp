/*
 * Checks the triangles and debug lines the physics world gives out for its colliders: their
 * winding, which colliders are included, and what a mirrored or broken mesh yields. Collect turns
 * the raw vertex and index lists into Triangle values, whose normals the tests compare with a
 * known inside point or with up. None of these tests steps the world, so changes to transforms,
 * layers and components must be visible to the next collection without a step.
 */
#include <algorithm>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_test_support.h"

namespace lc::testing {
namespace {

struct Triangle {
  Vec3 a, b, c;
  // Not normalised: its length is twice the area. It points to the side from which a, b, c run
  // counter-clockwise.
  Vec3 Normal() const { return glm::cross(b - a, c - a); }
  Vec3 Centroid() const { return (a + b + c) / 3.0f; }
};

std::vector<Triangle> Collect(const PhysicsWorld& physics, std::uint32_t mask = ~0u) {
  std::vector<Vec3> v;
  std::vector<int> t;
  physics.CollectStaticGeometry(v, t, mask);
  EXPECT_EQ(t.size() % 3, 0u);
  std::vector<Triangle> out;
  // The bound i + 2 skips an incomplete last triple, so a bad count fails the check above without
  // reading past the end.
  for (std::size_t i = 0; i + 2 < t.size(); i += 3)
    out.push_back({v[t[i]], v[t[i + 1]], v[t[i + 2]]});
  return out;
}

TEST_F(PhysicsTest, StaticShapesComeBackAsOutwardWoundTriangles) {
  BoxCollider& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  floor.transform().SetEulerAngles({0, 30, 0});
  const std::vector<Triangle> box = Collect(physics_);
  ASSERT_EQ(box.size(), 12u);
  int up = 0;
  for (const Triangle& t : box) {
    // A box is convex, so a face is wound outwards exactly when its normal points away from the
    // centre.
    EXPECT_GT(glm::dot(t.Normal(), t.Centroid() - Vec3(0, -0.5f, 0)), 0) << "inward face";
    if (glm::normalize(t.Normal()).y > 0.99f) {
      ++up;
      EXPECT_NEAR(t.Centroid().y, 0.0f, 1e-5f);
    }
  }
  EXPECT_EQ(up, 2);  // the walkable top

  // Round shapes: every face points away from the axis.
  floor.SetEnabled(false);
  Sphere("Ball", {5, 1, 0}, 0.5f);
  auto& cap = Object("Pillar", {-5, 1, 0}).AddComponent<CapsuleCollider>();
  cap.SetDirection(2);
  const std::vector<Triangle> round = Collect(physics_);
  ASSERT_FALSE(round.empty());
  for (const Triangle& t : round) {
    const bool ball = t.Centroid().x > 0;
    // The point of the shape's core nearest the face: the ball's centre, or a point on the
    // pillar's axis. Height 2 less two radii of 0.5 leaves the axis 0.5 each way along z.
    Vec3 inside = ball ? Vec3(5, 1, 0) : Vec3(-5, 1, std::clamp(t.Centroid().z, -0.5f, 0.5f));
    EXPECT_GT(glm::dot(t.Normal(), t.Centroid() - inside), 0) << (ball ? "ball" : "pillar");
    EXPECT_LE(glm::length(t.Centroid() - inside), 0.5f + 1e-4f);
  }
}

TEST_F(PhysicsTest, StaticGeometryLeavesOutTriggersBodiesAndOtherLayers) {
  Box("Floor", Vec3(0), Vec3(1), 3);
  Box("Wall", {5, 0, 0}, Vec3(1), 4);
  Box("Zone", {0, 5, 0}).SetIsTrigger(true);
  Box("Crate", {0, 9, 0}).gameObject().AddComponent<Rigidbody>();
  // Floor and wall at 12 triangles each; the trigger and the crate with a body add none.
  EXPECT_EQ(Collect(physics_).size(), 24u);
  EXPECT_EQ(Collect(physics_, 1u << 4).size(), 12u);
}

TEST_F(PhysicsTest, AMirroredMeshKeepsItsFacesUp) {
  auto& mesh = Object("Ground").AddComponent<MeshCollider>();
  mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  mesh.SetTriangles({0, 1, 2});  // cross((0,0,1), (1,0,0)) = +Y
  ASSERT_GT(Collect(physics_)[0].Normal().y, 0);
  // Negating x alone would turn the normal into cross((0,0,1), (-1,0,0)) = -Y, so two corners have
  // to change places.
  mesh.transform().SetLocalScale({-1, 1, 1});
  const std::vector<Triangle> mirrored = Collect(physics_);
  EXPECT_GT(mirrored[0].Normal().y, 0);
  EXPECT_NEAR(mirrored[0].b.x, -1.0f, 1e-6f);  // the mirrored corner, now second
}

TEST_F(PhysicsTest, ABrokenMeshSaysWhereAndCollidesWithNothing) {
  // Taken before the mesh exists, so only lines logged by this test are searched.
  const std::uint64_t before = log::NextIndex();
  auto& mesh = Object("Broken").AddComponent<MeshCollider>();
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  mesh.SetTriangles({0, 1, 7});
  EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0.2f}, -kUp, 5));
  bool said = false;
  for (const log::Line& l : log::Since(before))
    said = said || (l.text.find("/Broken") != std::string::npos &&
                    l.text.find("triangle index 7") != std::string::npos);
  EXPECT_TRUE(said);
  EXPECT_TRUE(Collect(physics_).empty());
}

TEST_F(PhysicsTest, DebugLinesOutlineEveryCollider) {
  Box("Floor", Vec3(0));
  Box("Zone", {0, 5, 0}).SetIsTrigger(true);
  std::vector<PhysicsDebugLine> lines;
  physics_.CollectDebugLines(lines);
  // Two boxes of 12 triangles with 3 sides each. The trigger counts here, though static geometry
  // leaves it out.
  EXPECT_EQ(lines.size(), 2u * 12u * 3u);
}

}  // namespace
}  // namespace lc::testing
