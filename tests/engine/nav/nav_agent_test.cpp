#include "engine/nav/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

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

// The crowd step hands its agents' stages, arrivals and turns to the world's worker threads: the
// objects of a crowd large enough to be shared out must move and turn the same, bit for bit,
// whatever the thread count. Agents brake or coast, stop and walk on, and get new goals.
TEST(NavCrowdThreadsTest, ObjectsMoveTheSameOnAnyNumberOfThreads) {
  RegisterNavComponents();
  const Level level = WallLevel().Box({-6, 0, 4}, {-4, 1, 5}).Box({3, 0, -6}, {5, 1.5f, -5});
  const auto run = [&](int threads, std::vector<float>& stream) {
    World world;
    world.SetWorkerThreads(threads);
    NavMeshWorld nav;
    world.AddSystem(nav);
    ASSERT_TRUE(nav.Bake(level.vertices, level.triangles).ok);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> x(-9, 9), z(-9, 11);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 80; ++i) {
      GameObject& go = world.CreateObject("Agent");
      go.transform().SetPosition({x(rng), 0, z(rng)});
      NavMeshAgent& a = go.AddComponent<NavMeshAgent>();
      a.SetAutoBraking(i % 3 != 0);
      a.SetStoppingDistance(i % 4 == 0 ? 0.5f : 0.f);
      a.SetAvoidancePriority(i % 100);
      a.SetUpdateUpAxis(i % 5 != 0);
      agents.push_back(&a);
    }
    world.Step(1.0f / 60.0f);
    for (NavMeshAgent* a : agents) a->SetDestination({x(rng), 0, z(rng)});
    for (int frame = 0; frame < 300; ++frame) {
      if (frame % 60 == 59)
        for (std::size_t i = frame % 7; i < agents.size(); i += 5)
          agents[i]->SetDestination({x(rng), 0, z(rng)});
      if (frame == 100) agents[3]->SetStopped(true);
      if (frame == 160) agents[3]->SetStopped(false);
      world.Step(1.0f / 60.0f);
      for (const NavMeshAgent* a : agents) {
        const Vec3 p = a->transform().position();
        const Quat q = a->transform().rotation();
        stream.insert(stream.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
      }
    }
  };
  std::vector<float> one, other;
  run(1, one);
  for (int threads : {2, 8}) {
    other.clear();
    run(threads, other);
    ASSERT_EQ(one.size(), other.size());
    const auto differ = std::mismatch(one.begin(), one.end(), other.begin(), [](float a, float b) {
      return std::memcmp(&a, &b, sizeof a) == 0;
    });
    EXPECT_TRUE(differ.first == one.end())
        << "on " << threads << " threads, frame " << (differ.first - one.begin()) / (80 * 7)
        << ", agent " << (differ.first - one.begin()) / 7 % 80;
  }
}

}  // namespace
}  // namespace lc::testing
