#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/case_printer.h"

namespace lc::testing {
namespace {

using RC = RigidbodyConstraints;

struct FreezeCase {
  const char* name;
  RigidbodyConstraints constraints;
  bool useGravity;
  Vec3 velocity, spin;
  Vec3 moves;  // 1 where the position must change, 0 where it must stay
  bool turns;
};

class FrozenAxes : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FrozenAxes, FrozenAxesKeepTheirValue) {
  const FreezeCase& c = GetParam();
  SphereCollider& ball = Sphere("Ball", {1, 2, 3});
  auto& body = ball.gameObject().AddComponent<Rigidbody>();
  body.SetConstraints(c.constraints);
  body.SetUseGravity(c.useGravity);
  body.SetVelocity(c.velocity);
  body.SetAngularVelocity(c.spin);
  Step(10);
  // Ten steps of 0.02 s make 0.2 s, so a speed of 1 covers about 0.2 and clears the 0.05 limit. An
  // axis that must stay has no tolerance.
  const Vec3 moved = glm::abs(ball.transform().position() - Vec3(1, 2, 3));
  for (int i = 0; i < 3; ++i) {
    if (c.moves[i] > 0) {
      EXPECT_GT(moved[i], 0.05f) << "axis " << i;
    } else {
      EXPECT_EQ(moved[i], 0.0f) << "axis " << i;
    }
  }
  // A spin about one of these directions leaves that direction unchanged, so both are summed. In
  // the row "free" the spin is about y, and kForward alone supplies the turn.
  const float turned = Angle(ball.transform().rotation() * kForward, kForward) +
                       Angle(ball.transform().rotation() * kUp, kUp);
  if (c.turns) {
    EXPECT_GT(turned, 1.0f);
  } else {
    EXPECT_EQ(turned, 0.0f);
  }
}

// The row frozen_x_and_y keeps gravity and an upward speed of 1, so y is driven in two ways and
// must still stay at 2; only z may change.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrozenAxes,
    ::testing::Values(
        FreezeCase{"free", RC::None, true, {1, 0, 1}, {0, 1, 0}, {1, 1, 1}, true},
        FreezeCase{"no_gravity", RC::None, false, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, false},
        FreezeCase{"frozen_x_and_y",
                   RC::FreezePositionX | RC::FreezePositionY,
                   true,
                   {1, 1, 1},
                   {0, 0, 0},
                   {0, 0, 1},
                   false},
        FreezeCase{
            "frozen_rotation", RC::FreezeRotation, false, {0, 0, 0}, {3, 2, 1}, {0, 0, 0}, false},
        FreezeCase{"all", RC::FreezeAll, true, {5, 5, 5}, {3, 2, 1}, {0, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Freezing an axis of a body already moving along it stops it there, in what the body reports
// as well as where it goes.
TEST_F(PhysicsTest, FreezingAnAxisWhileMovingDropsTheSpeedAlongIt) {
  SphereCollider& ball = Sphere("Ball", {0, 5, 0});
  auto& body = ball.gameObject().AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({1, 2, 3});
  body.SetAngularVelocity({3, 2, 1});
  Step(2);
  // The results are read before another step runs, so the setter itself has to clear the frozen
  // parts: 2 along y and the spin about x.
  body.SetConstraints(RC::FreezePositionY | RC::FreezeRotationX);
  EXPECT_EQ(body.velocity(), Vec3(1, 0, 3));
  EXPECT_EQ(body.angularVelocity().x, 0.0f);
  EXPECT_NE(body.angularVelocity().y, 0.0f);
  const float y = ball.transform().position().y;
  Step(5);
  EXPECT_EQ(ball.transform().position().y, y);
  EXPECT_EQ(body.velocity(), Vec3(1, 0, 3));
}

TEST_F(PhysicsTest, AKinematicBodyMovesWhereToldAndPushesOthersAside) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  BoxCollider& pusher = Box("Pusher", {-3, 0.5f, 0});
  auto& kinematic = pusher.gameObject().AddComponent<Rigidbody>();
  kinematic.SetIsKinematic(true);
  BoxCollider& crate = Box("Crate", {0, 0.5f, 0});
  crate.gameObject().AddComponent<Rigidbody>();
  Step(10);
  EXPECT_EQ(pusher.transform().position(), Vec3(-3, 0.5f, 0));  // no gravity on it
  // Each step gets a target 0.1 further on, taking the pusher from -3 to 2. Its front face ends at
  // 2.5, so a crate of side 1 ahead of it has its centre at 3; the check allows 0.1 less.
  for (int k = 1; k <= 50; ++k) {
    kinematic.MovePosition({-3 + 0.1f * static_cast<float>(k), 0.5f, 0});
    Step();
  }
  EXPECT_EQ(pusher.transform().position(), Vec3(2, 0.5f, 0));
  EXPECT_GT(crate.transform().position().x, 2.9f);  // shoved ahead, never through
}

// Between steps the queries see a moved body, and a trigger riding on it, where the game put
// them; the step after finds the contacts there.
TEST_F(PhysicsTest, AMovedBodyIsFoundAtOnceAndTouchesWhereItWasPut) {
  RegisterContactRecorder();
  Box("Floor", {10, -0.5f, 0}, {4, 1, 4});
  BoxCollider& crate = Box("Crate", {0, 3, 0});
  crate.gameObject().AddComponent<Rigidbody>().SetUseGravity(false);
  auto& seen = crate.gameObject().AddComponent<ContactRecorder>();
  SphereCollider& sensor = Sphere("Sensor", {0, 3, 2}, 0.5f);
  sensor.SetIsTrigger(true);
  sensor.transform().SetParent(&crate.transform(), true);
  Step(2);

  crate.transform().SetPosition({10, 0.5f, 0});
  world_.Step(world_.time().fixedDeltaTime / 4);  // a frame without a physics step
  EXPECT_TRUE(seen.entries.empty());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 5, 0}, -kUp, hit));
  EXPECT_EQ(hit.collider, &crate);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, -kUp, 10));
  // This small sphere reaches neither the crate, which ends at z = 0.5, nor the floor, whose top
  // is at y = 0. It can find only the sensor, and only because triggers are asked for.
  EXPECT_TRUE(Physics::CheckSphere({10, 0.5f, 2}, 0.1f, ~0u, QueryTriggers::Collide));
  EXPECT_FALSE(Physics::CheckSphere({0, 3, 2}, 0.1f, ~0u, QueryTriggers::Collide));

  Step(2);
  EXPECT_EQ(seen.Names(), std::vector<std::string>{"collision enter Floor"});
  EXPECT_EQ(crate.transform().position(), Vec3(10, 0.5f, 0));
}

// The collider is static scenery before the body comes and after it is disabled. Disabling must
// detach it yet leave it in the world, at the exact height it fell to and still met by rays.
TEST_F(PhysicsTest, ABodyAddedAfterItsCollidersTakesThemAlongAndLeavesThemBehind) {
  BoxCollider& crate = Box("Crate", {0, 5, 0});
  auto& body = crate.gameObject().AddComponent<Rigidbody>();
  EXPECT_EQ(crate.attachedRigidbody(), &body);
  Step(10);
  const float fallen = crate.transform().position().y;
  EXPECT_LT(fallen, 4.9f);
  body.SetEnabled(false);  // static scenery again
  EXPECT_EQ(crate.attachedRigidbody(), nullptr);
  Step(10);
  EXPECT_EQ(crate.transform().position().y, fallen);
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, -kUp, 20));
}

TEST_F(PhysicsTest, BouncinessCombinesByTheStrongerMode) {
  BoxCollider& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  PhysicMaterial hard;
  hard.bounciness = 0;
  // The balls set no combine mode, so the floor's Maximum has to win over their default. An
  // average of 1 and 0 would be 0.5, which returns a quarter of the 2.5 drop and tops out near
  // 1.1, under the 1.5 asked for.
  hard.bounceCombine = PhysicMaterialCombine::Maximum;
  floor.SetMaterial(hard);
  auto ball = [&](const char* name, float x, float bounciness) -> SphereCollider& {
    SphereCollider& s = Sphere(name, {x, 3, 0});
    PhysicMaterial m;
    m.bounciness = bounciness;
    s.SetMaterial(m);
    s.gameObject().AddComponent<Rigidbody>();
    return s;
  };
  SphereCollider& bouncy = ball("Bouncy", 0, 1.0f);
  SphereCollider& dead = ball("Dead", 5, 0.0f);
  float bounceTop = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    // The ball starts at 3, so the early steps are left out; counted, they would pass the check
    // without any bounce.
    if (i > 40) bounceTop = std::max(bounceTop, bouncy.transform().position().y);
  }
  EXPECT_GT(bounceTop, 1.5f);  // Maximum of 1 and 0: it comes back up
  EXPECT_NEAR(dead.transform().position().y, 0.5f, 0.05f);
}

// With mass 2, the impulse of 4 gives 4 / 2 = 2, the velocity change gives 4 whatever the mass,
// and the force gives 100 * 0.02 / 2 = 1.
TEST_F(PhysicsTest, ForcesImpulsesAndVelocityChangesScaleWithMassAsTheySay) {
  auto body = [&](const char* name, float x) -> Rigidbody& {
    auto& b = Sphere(name, {x, 0, 0}).gameObject().AddComponent<Rigidbody>();
    b.SetUseGravity(false);
    b.SetMass(2);
    return b;
  };
  Rigidbody& impulse = body("Impulse", 0);
  Rigidbody& change = body("Change", 10);
  Rigidbody& force = body("Force", 20);
  impulse.AddForce({4, 0, 0}, ForceMode::Impulse);
  change.AddForce({4, 0, 0}, ForceMode::VelocityChange);
  force.AddForce({100, 0, 0}, ForceMode::Force);  // for one step of 0.02 s
  Step();
  EXPECT_NEAR(impulse.velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(change.velocity().x, 4.0f, 1e-4f);
  EXPECT_NEAR(force.velocity().x, 1.0f, 1e-4f);
  // A force lasts for one step, so the second must not add another 1.
  Step();
  EXPECT_NEAR(force.velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, DestroyingABodyInContactIsQuiet) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  BoxCollider& crate = Box("Crate", {0, 0.5f, 0});
  crate.gameObject().AddComponent<Rigidbody>();
  Step(5);
  // The crate rests on the floor by now, so its removal has to take the contact along; only the
  // floor's collider is left.
  world_.Destroy(crate.gameObject());
  Step(3);
  EXPECT_EQ(physics_.bodyCount(), 0);
  EXPECT_EQ(physics_.colliderCount(), 1);
}

TEST(PhysicsWorldStart, TakesInWhatTheSceneAlreadyHolds) {
  RegisterPhysicsComponents();
  World world;
  GameObject& crate = world.CreateObject("Crate");
  crate.transform().SetPosition({0, 0, 5});
  crate.AddComponent<BoxCollider>();
  crate.AddComponent<Rigidbody>().SetUseGravity(false);
  world.CreateObject("Off").AddComponent<SphereCollider>().SetEnabled(false);
  // Made after the objects, so it has to find them by itself, with no step before the ray. The
  // disabled sphere is not counted.
  PhysicsWorld physics;
  EXPECT_EQ(physics.colliderCount(), 1);
  EXPECT_EQ(physics.bodyCount(), 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kForward, hit));
  EXPECT_EQ(hit.rigidbody(), crate.GetComponent<Rigidbody>());
}

// A pile of bodies tumbling onto furniture, with a trigger: what a replay relies on.
std::vector<float> RunPile(std::vector<std::string>& events) {
  RegisterPhysicsComponents();
  RegisterContactRecorder();
  World world;
  PhysicsWorld physics;
  world.AddSystem(physics);
  auto box = [&](const char* name, Vec3 at, Vec3 size) -> GameObject& {
    GameObject& go = world.CreateObject(name);
    go.transform().SetPosition(at);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
  };
  box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  box("Table", {0, 0.5f, 0}, {2, 1, 1}).transform().SetEulerAngles({0, 20, 0});
  box("Zone", {0, 1, 0}, {6, 2, 6}).GetComponent<BoxCollider>()->SetIsTrigger(true);
  world.FindByPath("/Zone")->AddComponent<ContactRecorder>();
  std::vector<Transform*> bodies;
  for (int i = 0; i < 12; ++i) {
    GameObject& go = world.CreateObject("Body" + std::to_string(i));
    // The bodies start 0.6 apart in height with small sideways offsets, so they knock into each
    // other on landing: body 5 starts at (0.3, 5, 0.2).
    go.transform().SetPosition(
        {0.3f * float(i % 3) - 0.3f, 2.0f + 0.6f * float(i), 0.2f * float(i % 2)});
    go.transform().SetEulerAngles({float(i) * 17, float(i) * 31, 0});
    if (i % 2) {
      go.AddComponent<SphereCollider>().SetRadius(0.3f);
    } else {
      go.AddComponent<BoxCollider>().SetSize({0.5f, 0.4f, 0.6f});
    }
    go.AddComponent<Rigidbody>();
    bodies.push_back(&go.transform());
  }
  for (int f = 0; f < 150; ++f) world.Step(world.time().fixedDeltaTime);
  std::vector<float> state;
  for (Transform* t : bodies) {
    const Vec3 p = t->position();
    const Quat q = t->rotation();
    state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  events = world.FindByPath("/Zone")->GetComponent<ContactRecorder>()->Names();
  return state;
}

TEST(PhysicsReplay, TheSameSceneGivesTheSameResultBitForBit) {
  std::vector<std::string> firstEvents, secondEvents;
  const std::vector<float> first = RunPile(firstEvents);
  const std::vector<float> second = RunPile(secondEvents);
  // Position and rotation, seven floats for each of the 12 bodies, are compared without tolerance,
  // since a small difference could grow with further collisions.
  EXPECT_EQ(first, second);
  EXPECT_EQ(firstEvents, secondEvents);
  EXPECT_GE(firstEvents.size(), 12u);  // every body entered the zone
}

}  // namespace
}  // namespace lc::testing
