#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include "nav_test_support.h"

namespace lc::testing {
namespace {

// Input that no bake can use must say what is wrong, not crash or bake nothing silently.
struct BadBake {
  const char* name;
  Level level;
  NavBakeSettings settings;
  const char* expected;  // a part of the error
  friend void PrintTo(const BadBake& c, std::ostream* os) { *os << c.name; }
};

class NavBakeErrorTest : public NavWorldTest, public ::testing::WithParamInterface<BadBake> {};

TEST_P(NavBakeErrorTest, NamesTheProblemAndKeepsThePreviousMesh) {
  Bake(Level().Floor(0, 0, 4, 4));
  const BadBake& c = GetParam();
  NavBakeResult r = nav.Bake(c.level.vertices, c.level.triangles, c.settings);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({2, 0, 2}, hit, 0.5f));
}

Level WithTriangles(std::vector<int> triangles) {
  Level l = Level().Floor(0, 0, 4, 4);
  l.triangles = std::move(triangles);
  return l;
}
NavBakeSettings With(float NavBakeSettings::*field, float value) {
  NavBakeSettings s;
  s.*field = value;
  return s;
}
NavBakeSettings WithAgents(int maxAgents) {
  NavBakeSettings s;
  s.crowd.maxAgents = maxAgents;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavBakeErrorTest,
    ::testing::Values(
        BadBake{"Empty", Level(), {}, "no geometry"},
        BadBake{
            "IndexOutOfRange", WithTriangles({0, 1, 2, 0, 2, 9}), {}, "triangle 1 uses vertex 9"},
        BadBake{"NegativeIndex", WithTriangles({0, 1, -1}), {}, "triangle 0 uses vertex -1"},
        BadBake{"RaggedIndices", WithTriangles({0, 1, 2, 0}), {}, "not a multiple of 3"},
        BadBake{"CellSize", Level().Floor(0, 0, 4, 4), With(&NavBakeSettings::cellSize, 0),
                "cellSize is 0"},
        BadBake{"Slope", Level().Floor(0, 0, 4, 4), With(&NavBakeSettings::agentMaxSlope, 120),
                "agentMaxSlope"},
        BadBake{"Crowd", Level().Floor(0, 0, 4, 4), WithAgents(0), "crowd.maxAgents"},
        BadBake{"TooLarge", Level().Floor(0, 0, 5000, 5000), {}, "raise cellSize"},
        // Far enough out that the grid's size would overflow an int: refused before any memory.
        BadBake{"FarAwayVertex",
                Level().Floor(0, 0, 4, 4).Floor(3e9f, 3e9f, 3.1e9f, 3.1e9f),
                {},
                "bad data: the geometry spans 3.1e+09 x 3.1e+09 m"},
        // A wall alone, and a floor narrower than the agent: nothing to stand on.
        BadBake{
            "NoWalkableSurface", Level().Box({0, 0, 0}, {0.2f, 3, 4}), {}, "no walkable surface"},
        BadBake{"TooNarrow", Level().Floor(0, 0, 0.4f, 4), {}, "no walkable surface"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavWorldTest, SamplePositionFindsTheNearestPointWithinTheRadiusOnly) {
  // A 10 x 10 floor; erosion by the 0.3 m agent radius puts its corner near (9.7, 0, 9.7).
  Bake(Level().Floor(0, 0, 10, 10));
  NavMeshHit hit;

  ASSERT_TRUE(NavMesh::SamplePosition({5, 1, 5}, hit, 1.5f));
  EXPECT_NEAR(hit.position.y, 0, 0.05f);
  EXPECT_NEAR(hit.distance, 1, 0.05f);
  EXPECT_EQ(hit.mask, 1 << NavMesh::kWalkableArea);

  // Off the corner by (2, 2): inside a search box of half-size 2.5, but 2.8 m away.
  const Vec3 corner(9.7f, 0, 9.7f);
  EXPECT_FALSE(NavMesh::SamplePosition(corner + Vec3(2, 0, 2), hit, 2.5f));
  EXPECT_FALSE(hit.hit);
  EXPECT_EQ(hit.position, corner + Vec3(2, 0, 2));
  ASSERT_TRUE(NavMesh::SamplePosition(corner + Vec3(2, 0, 2), hit, 3.0f));
  EXPECT_NEAR(hit.position.x, corner.x, 0.1f);
  EXPECT_NEAR(hit.position.z, corner.z, 0.1f);
  EXPECT_NEAR(hit.distance, glm::distance(hit.position, corner + Vec3(2, 0, 2)), 1e-4f);

  // Beyond the radius, and on no area of the mask.
  EXPECT_FALSE(NavMesh::SamplePosition({5, 5, 5}, hit, 4.0f));
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, hit, 1.0f, /*areaMask=*/1 << 3));
}

TEST_F(NavWorldTest, SamplePositionMeasuresTrueDistanceBetweenLevels) {
  // A platform 1.5 m high stands on the floor. The point is 1.2 m above the floor but only
  // about 0.85 m from the platform's edge: the platform is the nearer mesh, although the point
  // lies over the floor.
  Bake(Level().Floor(0, 0, 10, 10).Box({2, 0, 2}, {6, 1.5f, 6}));
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({1.5f, 1.2f, 4}, hit, 1.1f));
  EXPECT_NEAR(hit.position.y, 1.5f, 0.1f);
  EXPECT_LT(hit.distance, 1.0f);
  ASSERT_TRUE(NavMesh::SamplePosition({1, 0.2f, 1}, hit, 1.0f));
  EXPECT_NEAR(hit.position.y, 0, 0.1f);
}

TEST_F(NavWorldTest, QueriesWithoutAMeshFindNothing) {
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 100));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Invalid);
}

TEST_F(NavWorldTest, CalculatePathGoesAroundAWallAndReportsAnUnreachableGoalAsPartial) {
  // A wall across x = 0 from the floor's edge to z = 8, leaving a way round at z > 8.
  Level level = Level().Floor(-10, -10, 10, 10).Box({-0.2f, 0, -10}, {0.2f, 2, 8});
  // An island the first floor does not reach.
  level.Floor(20, 0, 24, 4);
  Bake(level);

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.back().x, 5, 0.05f);
  // Every leg keeps the agent's radius off the wall: the corners round its end lie past it.
  for (const Vec3& c : path.corners) EXPECT_TRUE(std::abs(c.x) > 0.4f || c.z > 8.2f) << c.x;
  EXPECT_GT(path.corners[1].z, 8.2f);

  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {22, 0, 2}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  EXPECT_LT(path.corners.back().x, 10);
}

}  // namespace
}  // namespace lc::testing
