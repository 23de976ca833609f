#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "nav_test_support.h"

namespace lc::testing {
namespace {

TEST_F(NavWorldTest, BakesTheStaticCollidersOfTheMaskedLayersOnly) {
  RegisterPhysicsComponents();
  PhysicsWorld physics;
  auto box = [&](Vec3 center, Vec3 size, int layer) {
    GameObject& go = world.CreateObject("Box");
    go.SetLayer(layer);
    go.transform().SetPosition(center);
    go.AddComponent<BoxCollider>().SetSize(size);
  };
  box({0, -0.1f, 0}, {20, 0.2f, 20}, 0);  // floor, top at y = 0
  box({3, 1, 3}, {2, 2, 2}, 0);           // a block on the same layer
  box({-3, 1, -3}, {2, 2, 2}, 5);         // a block on a layer left out

  NavBakeResult r = nav.BakeFromPhysics(1u << 0);
  ASSERT_TRUE(r.ok) << r.error;
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.2f));
  EXPECT_NEAR(hit.position.y, 0, 0.05f);
  EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 0.5f));   // inside the block
  EXPECT_TRUE(NavMesh::SamplePosition({-3, 0, -3}, hit, 0.2f));  // its layer was left out

  r = nav.BakeFromPhysics(1u << 9);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("no static colliders"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace lc::testing
