/*
 * Gives tests level geometry as vertex and index lists, and a fixture to bake it and run agents on
 * it. A Level is filled by chained calls, and Bake passes its lists to nav, which the constructor
 * has added to world. Frames then steps that world at 60 frames a second.
 */
#pragma once
// A world with a navigation layer and small levels made in code.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_world.h"

namespace lc::testing {

struct Level {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  Level& Floor(float minX, float minZ, float maxX, float maxZ, float y = 0) {
    AppendFloor(vertices, triangles, minX, minZ, maxX, maxZ, y);
    return *this;
  }
  Level& Box(Vec3 min, Vec3 max) {
    AppendBox(vertices, triangles, min, max);
    return *this;
  }
};

class NavWorldTest : public ::testing::Test {
 protected:
  NavWorldTest() {
    RegisterNavComponents();
    world.AddSystem(nav);
  }

  // A failed assertion here ends this helper only, and the calling test goes on.
  void Bake(const Level& level, NavBakeSettings settings = {}) {
    NavBakeResult r = nav.Bake(level.vertices, level.triangles, settings);
    ASSERT_TRUE(r.ok) << r.error;
  }
  NavMeshAgent& Spawn(const Vec3& at, const char* name = "Agent") {
    GameObject& go = world.CreateObject(name);
    go.transform().SetPosition(at);
    return go.AddComponent<NavMeshAgent>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
  }

  World world;
  NavMeshWorld nav;
};

}  // namespace lc::testing
