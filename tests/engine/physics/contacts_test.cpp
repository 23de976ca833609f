/*
 * Drives tiny scenes and checks which contact callbacks arrive, in which step, in what order and
 * with what data. A test builds its objects through the fixture, attaches recorders where it wants
 * a log, steps the world and compares that log with an exact list, so a repeated or extra event
 * fails just as a missing one does. Recorders have to be in place before the step whose events
 * matter, because entries are written only when a callback comes. Positions back up the logs by
 * showing whether a body was really held up or fell through.
 */
#include "tests/engine/physics/physics_test_support.h"

namespace lc::testing {
namespace {

class Contacts : public PhysicsTest {
 protected:
  // The base constructor has already registered the physics components when this runs. gtest
  // builds a new fixture for each test, so the registration is repeated within one process.
  Contacts() { RegisterContactRecorder(); }

  // A kinematic ball that the test moves along X with MovePosition.
  Rigidbody& KinematicBall(const std::string& name, const Vec3& at) {
    // The ball has radius 0.5, so against a unit box it touches when the centres are 1 apart along
    // X.
    SphereCollider& s = Sphere(name, at, 0.5f);
    auto& body = s.gameObject().AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    return body;
  }
};

TEST_F(Contacts, TriggerEnterAndExitReachBothObjectsInTheStepTheyHappen) {
  BoxCollider& gate = Box("Gate", Vec3(0));
  gate.SetIsTrigger(true);
  auto& gateLog = gate.gameObject().AddComponent<ContactRecorder>();
  // Starting at -2.95 and moving by 0.1 gives positions such as 0.95 and 1.05, so no move lands on
  // the touching distance of 1, where rounding would decide the result.
  Rigidbody& ball = KinematicBall("Ball", {-2.95f, 0, 0});
  auto& ballLog = ball.gameObject().AddComponent<ContactRecorder>();

  // Overlap while |x| < 1: from x = -0.95 (move 20) until x = 1.05 (move 40).
  std::int64_t enteredAt = -1, leftAt = -1;
  for (int k = 1; k <= 45; ++k) {
    ball.MovePosition({-2.95f + 0.1f * static_cast<float>(k), 0, 0});
    Step();
    const bool inside = std::abs(ball.transform().position().x) < 1.0f;
    // The recorder stamps the frame count during the step and this reads it afterwards, so the
    // comparisons below also need the count to stay the same between the callback and the end of
    // Step.
    if (inside && enteredAt < 0) enteredAt = world_.time().frameCount;
    if (!inside && enteredAt >= 0 && leftAt < 0) leftAt = world_.time().frameCount;
  }
  // An ASSERT, because the entries are indexed below and a short log must stop the test first.
  ASSERT_EQ(gateLog.Names(), (std::vector<std::string>{"trigger enter Ball", "trigger exit Ball"}));
  EXPECT_EQ(ballLog.Names(), (std::vector<std::string>{"trigger enter Gate", "trigger exit Gate"}));
  EXPECT_EQ(gateLog.entries[0].frame, enteredAt);
  EXPECT_EQ(gateLog.entries[1].frame, leftAt);
  EXPECT_EQ(ballLog.entries[0].frame, enteredAt);
  EXPECT_EQ(ballLog.entries[1].frame, leftAt);
}

TEST_F(Contacts, ATriggerOnAChildReportsToItsObjectAndTheBodysObject) {
  GameObject& player = Object("Player", {0, 5, 0});
  auto& body = player.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  auto& playerLog = player.AddComponent<ContactRecorder>();
  GameObject& hand = Object("Hand", {0, 5, 0});
  hand.transform().SetParent(&player.transform());
  // The hand has no Rigidbody of its own, so its trigger belongs to the player's body. That is why
  // one overlap is expected in both logs.
  hand.AddComponent<SphereCollider>().SetIsTrigger(true);
  auto& handLog = hand.AddComponent<ContactRecorder>();
  Box("Crate", {0, 0, 0});
  Step();
  EXPECT_TRUE(handLog.entries.empty());
  // Brings the hand's centre down to the crate's top face at y = 0.5, so they overlap whatever the
  // sphere's radius.
  body.MovePosition({0, 0.5f, 0});
  Step();
  EXPECT_EQ(handLog.Names(), (std::vector<std::string>{"trigger enter Crate"}));
  EXPECT_EQ(playerLog.Names(), (std::vector<std::string>{"trigger enter Crate"}));
}

TEST_F(Contacts, ADisabledColliderLeavesWithAnExitADestroyedOneWithout) {
  BoxCollider& zone = Box("Zone", Vec3(0), Vec3(4));
  zone.SetIsTrigger(true);
  auto& log = zone.gameObject().AddComponent<ContactRecorder>();
  Rigidbody& a = KinematicBall("A", {1, 0, 0});
  Rigidbody& b = KinematicBall("B", {-1, 0, 0});
  Step();
  // The zone spans -2 to 2, so both balls enter in the same step, and the exact list also fixes
  // their order: A, made first, comes before B.
  ASSERT_EQ(log.Names(), (std::vector<std::string>{"trigger enter A", "trigger enter B"}));
  a.gameObject().SetActive(false);
  world_.Destroy(b.gameObject());
  Step();
  // One more step gives a late or repeated exit, or one for the destroyed ball, the chance to show
  // up in the log.
  Step();
  EXPECT_EQ(log.Names(),
            (std::vector<std::string>{"trigger enter A", "trigger enter B", "trigger exit A"}));
}

TEST_F(Contacts, ABodyLandingOnTheFloorEntersAndLiftedOffExits) {
  BoxCollider& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto& floorLog = floor.gameObject().AddComponent<ContactRecorder>();
  BoxCollider& crate = Box("Crate", {0, 1, 0});
  auto& body = crate.gameObject().AddComponent<Rigidbody>();
  auto& crateLog = crate.gameObject().AddComponent<ContactRecorder>();
  Step(60);
  // The floor's top is at y = 0 and the crate's half height is 0.5, hence a resting centre at 0.5.
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  ASSERT_EQ(crateLog.Names(), (std::vector<std::string>{"collision enter Floor"}));
  ASSERT_EQ(floorLog.Names(), (std::vector<std::string>{"collision enter Crate"}));
  const Collision& onCrate = crateLog.entries[0].collision;
  EXPECT_EQ(onCrate.thisCollider, &crate);
  // The collision is told from the receiver's side: rigidbody is the other object's, and the floor
  // has none. The floor's own entry below names the crate's body and has the normal reversed.
  EXPECT_EQ(onCrate.rigidbody, nullptr);
  ASSERT_GT(onCrate.contactCount, 0);
  EXPECT_NEAR(onCrate.contacts[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the crate
  EXPECT_LT(onCrate.relativeVelocity.y, -1.0f);            // it was falling onto the floor
  const Collision& onFloor = floorLog.entries[0].collision;
  EXPECT_EQ(onFloor.rigidbody, &body);
  EXPECT_NEAR(onFloor.contacts[0].normal.y, -1.0f, 1e-3f);

  // Set through the transform rather than MovePosition, so the crate jumps clear at once and
  // cannot land again within the two steps.
  crate.transform().SetPosition({0, 5, 0});
  Step();
  Step();
  EXPECT_EQ(crateLog.Names(),
            (std::vector<std::string>{"collision enter Floor", "collision exit Floor"}));
  EXPECT_EQ(crateLog.entries[1].collision.contactCount, 0);
}

TEST_F(Contacts, AnIgnoredPairPassesThroughButQueriesStillSeeBoth) {
  BoxCollider& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  BoxCollider& crate = Box("Crate", {0, 1, 0});
  crate.gameObject().AddComponent<Rigidbody>();
  auto& log = crate.gameObject().AddComponent<ContactRecorder>();
  BoxCollider& other = Box("Other", {3, 1, 0});
  other.gameObject().AddComponent<Rigidbody>();
  Step(50);
  // The crate must already be resting here, so that ignoring the pair has a live contact to end
  // and the exit can be checked.
  ASSERT_EQ(log.Names(), (std::vector<std::string>{"collision enter Floor"}));

  Physics::IgnoreCollision(crate, floor);
  // Asked with the colliders swapped, since the pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreCollision(floor, crate));
  Step(30);
  EXPECT_LT(crate.transform().position().y, -1.0f);  // fell through
  // The control: ignoring concerns one pair only, so another crate still rests on the same floor.
  EXPECT_NEAR(other.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(log.Names(),
            (std::vector<std::string>{"collision enter Floor", "collision exit Floor"}));
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, -kUp, 10));

  Physics::IgnoreCollision(crate, floor, false);
  EXPECT_FALSE(Physics::GetIgnoreCollision(crate, floor));
}

TEST_F(Contacts, LayersThatTheMatrixKeepsApartDoNotCollide) {
  constexpr int kGhost = 12;
  // Changes the shared project settings; the base fixture's destructor puts them back, so later
  // tests keep their layers.
  ProjectSettings::Current().SetLayersCollide(0, kGhost, false);
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  BoxCollider& ghost = Box("Ghost", {0, 1, 0}, Vec3(1), kGhost);
  ghost.gameObject().AddComponent<Rigidbody>();
  BoxCollider& crate = Box("Crate", {3, 1, 0});
  crate.gameObject().AddComponent<Rigidbody>();
  Step(60);
  // Below the floor's underside at -1, so the ghost has left the floor and is not merely sunk into
  // it.
  EXPECT_LT(ghost.transform().position().y, -2.0f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace lc::testing
