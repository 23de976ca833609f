/*
 * Bakes small levels, spawns agents on them and steps the world frame by frame, checking how an
 * agent moves its object and what it reports meanwhile. The usual path is bake, spawn, set a
 * destination, run frames, then compare the transform with the agent's own state. Other tests
 * disturb that path: stopping, pausing, a full crowd, outside moves, a mesh that arrives late or
 * is baked again, and a start off the mesh. Joining the crowd, standing on the mesh and having a
 * path are separate states, and SetDestination returns false when the agent is not in a crowd or
 * not on a mesh.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "nav_test_support.h"

namespace lc::testing {
namespace {

// A wall across x = 0 from the floor's edge at z = -10 to z = 8: the way from x = -5 to x = 5
// goes round its end. Too thin to stand on.
Level WallLevel() {
  // The floor runs on to z = 12, so the only way through is the 4 m between there and the wall's
  // end at z = 8.
  return Level().Floor(-10, -10, 10, 12).Box({-0.2f, 0, -10}, {0.2f, 2, 8});
}

// PrintTo lets a failing case show its name rather than the raw bytes of the struct.
struct Arrival {
  const char* name;
  bool autoBraking;
  float stoppingDistance;
  friend void PrintTo(const Arrival& c, std::ostream* os) { *os << c.name; }
};

class NavArrivalTest : public NavWorldTest, public ::testing::WithParamInterface<Arrival> {};

// Every frame is checked, since the end position alone would not show a walk through the wall. The
// assertion on z above 8 then proves that the agent took the way round.
TEST_P(NavArrivalTest, WalksAroundTheWallAndStandsWithinTheStoppingDistance) {
  Bake(WallLevel());
  NavMeshAgent& agent = Spawn({-5, 0, 0});
  agent.SetAutoBraking(GetParam().autoBraking);
  agent.SetStoppingDistance(GetParam().stoppingDistance);
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.destination().x, 5, 0.05f);

  float maxZ = -100;
  // 900 frames leave ample time for the detour and for coming to rest, which the checks after the
  // loop rely on.
  for (int frame = 0; frame < 60 * 15; ++frame) {
    Frames(1);
    const Vec3 p = agent.transform().position();
    maxZ = std::max(maxZ, p.z);
    ASSERT_FALSE(std::abs(p.x) < 0.2f && p.z < 8) << "walked through the wall at frame " << frame;
  }
  EXPECT_GT(maxZ, 8);
  const Vec3 end = agent.transform().position();
  const float stop = GetParam().stoppingDistance;
  // Within the stopping distance (the enemy's arrival test), but not far inside it.
  EXPECT_LE(glm::distance(end, agent.destination()), std::max(stop, 0.01f));
  // With a stopping distance of 0.6 the agent must end between 0.45 and 0.6 from the target. With
  // 0 this bound is trivial and the one above allows 0.01.
  EXPECT_GE(glm::distance(end, agent.destination()), stop * 0.75f);
  EXPECT_EQ(Magnitude(agent.velocity()), 0);
  EXPECT_LE(agent.remainingDistance(), std::max(stop, 0.01f));
  // Arriving does not clear the path; the agent keeps it while standing at the end.
  EXPECT_TRUE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
}

INSTANTIATE_TEST_SUITE_P(Cases, NavArrivalTest,
                         ::testing::Values(Arrival{"BrakingToThePoint", true, 0},
                                           Arrival{"BrakingShortOfIt", true, 0.6f},
                                           Arrival{"NoBraking", false, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavWorldTest, AgentDrivesItsObjectAndFacesWhereItWalks) {
  Bake(Level().Floor(-10, -10, 10, 10));
  NavMeshAgent& agent = Spawn({-5, 0, 0});
  agent.SetAngularSpeed(720);
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  Frames(60);
  const Transform& t = agent.transform();
  EXPECT_GT(t.position().x, -3);
  EXPECT_NEAR(t.position().z, 0, 0.05f);
  // A dot product above 0.99 means facing within about 8 degrees of the walking direction, +x.
  EXPECT_GT(glm::dot(t.forward(), kRight), 0.99f);
  EXPECT_NEAR(agent.velocity().x, agent.speed(), 0.1f);
  EXPECT_NEAR(agent.steeringTarget().x, 5, 0.05f);
  EXPECT_GT(agent.remainingDistance(), 5);

  // Not driving the object: the crowd walks on, the object stays.
  agent.SetUpdatePosition(false);
  agent.SetUpdateRotation(false);
  // A copy is needed here, because t refers to the live transform and would compare equal to
  // itself.
  const Vec3 held = t.position();
  Frames(30);
  EXPECT_EQ(t.position(), held);
  EXPECT_GT(agent.nextPosition().x, held.x + 1);
}

// Stopping alone keeps path and destination, so releasing the agent resumes the walk without a new
// request. ResetPath is what drops them.
TEST_F(NavWorldTest, StoppedAgentBrakesKeepsItsPathAndWalksOnWhenReleased) {
  Bake(Level().Floor(-10, -10, 10, 10));
  NavMeshAgent& agent = Spawn({-8, 0, 0});
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  Frames(60);
  agent.SetStopped(true);
  // These frames are for braking; only after them is the position taken that must then hold for 30
  // more.
  Frames(60);
  const Vec3 halted = agent.transform().position();
  Frames(30);
  EXPECT_LT(glm::distance(agent.transform().position(), halted), 1e-3f);
  EXPECT_LT(Magnitude(agent.velocity()), 1e-3f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.destination().x, 8, 0.05f);

  // The enemy's Stop(): stopped, path cleared, velocity zeroed at once.
  agent.SetStopped(false);
  Frames(20);
  // The agent has to be moving again, or zeroing its velocity below would prove nothing.
  ASSERT_GT(Magnitude(agent.velocity()), 1);
  agent.SetStopped(true);
  agent.ResetPath();
  agent.SetVelocity(Vec3(0));
  EXPECT_FALSE(agent.hasPath());
  // Without a path the destination reads as the agent's own position, which makes the remaining
  // distance 0.
  EXPECT_EQ(agent.destination(), agent.nextPosition());
  EXPECT_EQ(agent.remainingDistance(), 0);
  const Vec3 at = agent.transform().position();
  Frames(1);
  EXPECT_LT(glm::distance(agent.transform().position(), at), 1e-4f);

  // A paused game moves nobody.
  agent.SetStopped(false);
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  // The agent has a fresh destination and is not stopped, so only the zero time scale holds it in
  // place.
  world.SetTimeScale(0);
  Frames(30);
  EXPECT_LT(glm::distance(agent.transform().position(), at), 1e-4f);
  world.SetTimeScale(1);
  Frames(30);
  EXPECT_GT(agent.transform().position().x, at.x + 0.5f);
}

// With room for two, the third and fourth agents are refused, yet only the third's refusal is
// logged. Refused agents stay usable objects that can join later.
TEST_F(NavWorldTest, FullCrowdRefusesTheAgentLogsOnceAndAdmitsItWhenASlotFrees) {
  NavBakeSettings settings;
  settings.crowd.maxAgents = 2;
  Bake(Level().Floor(-10, -10, 10, 10), settings);
  NavMeshAgent& a = Spawn({-2, 0, 0});
  NavMeshAgent& b = Spawn({0, 0, 0});
  // Taken before the third spawn, so that both refusals fall into the range searched below.
  const std::uint64_t logStart = log::NextIndex();
  NavMeshAgent& c = Spawn({2, 0, 0}, "Third");
  NavMeshAgent& d = Spawn({4, 0, 0}, "Fourth");
  EXPECT_EQ(a.joinResult(), NavJoinResult::Joined);
  EXPECT_EQ(b.joinResult(), NavJoinResult::Joined);
  EXPECT_EQ(c.joinResult(), NavJoinResult::CrowdFull);
  EXPECT_EQ(d.joinResult(), NavJoinResult::CrowdFull);
  EXPECT_FALSE(c.isOnNavMesh());
  EXPECT_FALSE(c.SetDestination({5, 0, 5}));
  EXPECT_EQ(nav.agentCount(), 2);
  int fullLines = 0;
  for (const log::Line& line : log::Since(logStart))
    if (line.text.find("crowd is full") != std::string::npos) {
      ++fullLines;
      EXPECT_NE(line.text.find("/Third"), std::string::npos) << line.text;
    }
  EXPECT_EQ(fullLines, 1);

  // Refused agents walk nowhere and do not crash the step.
  Frames(5);
  EXPECT_EQ(c.transform().position(), Vec3(2, 0, 0));

  // Disabling the first agent frees its slot; switching the refused one off and on makes it try
  // again, and it has joined before any frame runs.
  a.SetEnabled(false);
  c.SetEnabled(false);
  c.SetEnabled(true);
  EXPECT_EQ(c.joinResult(), NavJoinResult::Joined);
  EXPECT_TRUE(c.SetDestination({5, 0, 5}));
}

// Covers three ways of being moved. A plain transform change is picked up at the next step, while
// enabling and Warp place the agent at once and leave it without a path.
TEST_F(NavWorldTest, AgentFollowsItsObjectWhenSomethingElseMovesIt) {
  Bake(Level().Floor(-10, -10, 10, 10));
  NavMeshAgent& agent = Spawn({0, 0, 0});
  Frames(1);
  // Physics or a script moves the object: the agent takes the new place at the next step.
  agent.transform().SetPosition({3, 0, 3});
  Frames(1);
  EXPECT_LT(glm::distance(agent.nextPosition(), Vec3(3, 0, 3)), 0.05f);

  // The spawner's way: disable, place, enable.
  agent.SetEnabled(false);
  agent.transform().SetPosition({-6, 0, 6});
  agent.SetEnabled(true);
  EXPECT_LT(glm::distance(agent.nextPosition(), Vec3(-6, 0, 6)), 0.05f);
  EXPECT_FALSE(agent.hasPath());

  ASSERT_TRUE(agent.SetDestination({6, 0, 6}));
  EXPECT_TRUE(agent.Warp({0, 0, -6}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(glm::distance(agent.transform().position(), Vec3(0, 0, -6)), 0.05f);
  // Nothing lies near a point 50 m above the floor, so the warp reports failure.
  EXPECT_FALSE(agent.Warp({0, 50, 0}));
}

// An agent spawned before any mesh exists waits and refuses destinations; the bake itself lets it
// join, with no frame or call on the agent needed.
TEST_F(NavWorldTest, AgentsWaitingForAMeshJoinWhenItIsBaked) {
  NavMeshAgent& agent = Spawn({1, 0, 1});
  EXPECT_EQ(agent.joinResult(), NavJoinResult::NoNavMesh);
  EXPECT_FALSE(agent.SetDestination({4, 0, 4}));
  Frames(2);

  Bake(Level().Floor(-5, -5, 5, 5));
  EXPECT_EQ(agent.joinResult(), NavJoinResult::Joined);
  ASSERT_TRUE(agent.SetDestination({4, 0, 4}));
  // A re-bake keeps the walk going on the new mesh.
  Frames(10);
  Bake(Level().Floor(-5, -5, 5, 5));
  // No new destination is given after the second bake, so arriving at (4, 0, 4) depends on the
  // request having survived it.
  EXPECT_TRUE(agent.hasPath());
  Frames(180);
  EXPECT_LT(glm::distance(agent.transform().position(), Vec3(4, 0, 4)), 0.1f);
}

// The floor ends at 5, so an agent at 30 joins the crowd but has no mesh under it. Moving its
// object onto the floor takes one step to be noticed, and from then on destinations are accepted.
TEST_F(NavWorldTest, AgentOffTheMeshIsRefusedUntilPlacedOnIt) {
  Bake(Level().Floor(-5, -5, 5, 5));
  NavMeshAgent& agent = Spawn({30, 0, 30});
  EXPECT_EQ(agent.joinResult(), NavJoinResult::Joined);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
  agent.transform().SetPosition({1, 0, 1});
  Frames(1);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.SetDestination({0, 0, 0}));
}

}  // namespace
}  // namespace lc::testing
