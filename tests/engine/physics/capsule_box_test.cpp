// Capsule-box contacts: the pair algorithm against known answers and against Bullet's general
// convex algorithm, and characters standing, sliding and being pushed out in a stepped world.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/internal/capsule_box_algorithm.h"
#include "tests/engine/physics/physics_test_support.h"

namespace lc::testing {
namespace {

using physics_internal::CapsuleBoxDispatch;

// What a manifold point says, seen from the box.
struct BoxContact {
  btVector3 normal;  // towards the capsule
  btVector3 point;   // on the box
  float distance;
};

// Two bare collision objects and a dispatcher with (or without) the capsule-box algorithm.
class PairRig {
 public:
  explicit PairRig(bool ours) : dispatcher_(&config_) {
    if (ours) funcs_.RegisterWith(dispatcher_);
  }

  // The contacts after one run of the pair's algorithm, in the given order of the pair.
  std::vector<BoxContact> Run(const btCapsuleShape& capsule, const btTransform& capsulePose,
                              const btBoxShape& box, const btTransform& boxPose, bool boxFirst) {
    btCollisionObject c, b;
    c.setCollisionShape(const_cast<btCapsuleShape*>(&capsule));
    c.setWorldTransform(capsulePose);
    b.setCollisionShape(const_cast<btBoxShape*>(&box));
    b.setWorldTransform(boxPose);
    const btCollisionObjectWrapper wc(nullptr, &capsule, &c, capsulePose, -1, -1);
    const btCollisionObjectWrapper wb(nullptr, &box, &b, boxPose, -1, -1);
    const btCollisionObjectWrapper* w0 = boxFirst ? &wb : &wc;
    const btCollisionObjectWrapper* w1 = boxFirst ? &wc : &wb;
    btCollisionAlgorithm* algorithm =
        dispatcher_.findAlgorithm(w0, w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    btManifoldResult result(w0, w1);
    algorithm->processCollision(w0, w1, info_, &result);
    btManifoldArray manifolds;
    algorithm->getAllContactManifolds(manifolds);
    std::vector<BoxContact> out;
    for (int m = 0; m < manifolds.size(); ++m) {
      const btPersistentManifold& manifold = *manifolds[m];
      const bool capsuleIsA = manifold.getBody0() == &c;
      for (int k = 0; k < manifold.getNumContacts(); ++k) {
        const btManifoldPoint& p = manifold.getContactPoint(k);
        out.push_back({capsuleIsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB,
                       capsuleIsA ? p.getPositionWorldOnB() : p.getPositionWorldOnA(),
                       p.getDistance()});
      }
    }
    algorithm->~btCollisionAlgorithm();
    dispatcher_.freeCollisionAlgorithm(algorithm);
    return out;
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  CapsuleBoxDispatch funcs_;
  btDispatcherInfo info_;
};

btTransform Pose(const btVector3& at, const btQuaternion& q = btQuaternion::getIdentity()) {
  return btTransform(q, at);
}

void ExpectNear(const btVector3& actual, const btVector3& expected, float tolerance,
                const char* what) {
  EXPECT_NEAR((actual - expected).length(), 0.0f, tolerance)
      << what << " (" << actual.x() << ", " << actual.y() << ", " << actual.z() << ") expected ("
      << expected.x() << ", " << expected.y() << ", " << expected.z() << ")";
}

struct PoseCase {
  const char* name;
  btTransform capsule;  // capsule: radius 0.3, 0.5 from the middle to each cap's centre
  btTransform box;      // box: half size (1, 0.5, 2) with Bullet's margin of 0.04 inside
  btVector3 scale;      // the box shape's local scaling
  bool touches;
  btVector3 normal, point;  // world, from the box
  float distance;
};

void PrintTo(const PoseCase& c, std::ostream* os) {
  *os << c.name;
}

// Upright capsule whose lower cap centre is at p.
btTransform Standing(const btVector3& p) {
  return Pose(p + btVector3(0, 0.5f, 0));
}

const btQuaternion kTilt(btVector3(0, 0, 1), 0.5f);  // the box rolled about z
const btTransform kTiltedBox = Pose(btVector3(3, 1, -2), kTilt);

std::vector<PoseCase> PoseCases() {
  const btVector3 one(1, 1, 1);
  const btTransform origin = Pose(btVector3(0, 0, 0));
  return {
      {"resting_on_top",
       Standing({0.2f, 0.79f, 0.1f}),
       origin,
       one,
       true,
       {0, 1, 0},
       {0.2f, 0.5f, 0.1f},
       -0.01f},
      // Upright beside the +x face, the length of it along the face: the contact is under the
      // middle of the stretch beside the face.
      {"against_a_side",
       Pose({1.29f, 0, 0.5f}),
       origin,
       one,
       true,
       {1, 0, 0},
       {1, 0, 0.5f},
       -0.01f},
      {"just_apart", Pose({1.31f, 0, 0.5f}), origin, one, true, {1, 0, 0}, {1, 0, 0.5f}, 0.01f},
      // The lower cap over the rounded top edge along z (core edge at x 0.96, y 0.46).
      {"on_an_edge",
       Standing({0.96f + 0.24f, 0.46f + 0.18f, 0.3f}),
       origin,
       one,
       true,
       {0.8f, 0.6f, 0},
       {0.96f + 0.032f, 0.46f + 0.024f, 0.3f},
       -0.04f},
      {"on_a_corner", Standing({0.96f + 0.1f, 0.46f + 0.2f, 1.96f + 0.2f}), origin, one, true,
       btVector3(1, 2, 2) / 3, btVector3(0.96f, 0.46f, 1.96f) + btVector3(1, 2, 2) / 3 * 0.04f,
       -0.04f},
      // The axis inside the box, nearest its +x face: out through that face, from the middle of
      // the part of the axis that lies within the box's height.
      {"axis_inside",
       Pose({0.7f, 0.1f, 0}),
       origin,
       one,
       true,
       {1, 0, 0},
       {1, 0.03f, 0},
       -(0.26f + 0.3f + 0.04f)},
      // Upright on a tilted top: the lowest cap meets it along the top's normal.
      {"standing_on_a_rotated_box", Standing(kTiltedBox * btVector3(0.2f, 0.79f, 0)), kTiltedBox,
       one, true, btMatrix3x3(kTilt) * btVector3(0, 1, 0), kTiltedBox * btVector3(0.2f, 0.5f, 0),
       -0.01f},
      {"lying_on_a_rotated_box",
       kTiltedBox * Pose({0.2f, 0.79f, 0}, btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI)),
       kTiltedBox, one, true, btMatrix3x3(kTilt) * btVector3(0, 1, 0),
       kTiltedBox * btVector3(0.2f, 0.5f, 0), -0.01f},
      {"beside_a_scaled_box",
       Pose({2.29f, 0, 0}),
       origin,
       {2, 1, 1},
       true,
       {1, 0, 0},
       {2, 0, 0},
       -0.01f},
      {"out_of_reach", Pose({1.4f, 0, 0}), origin, one, false, {}, {}, 0},
      {"far_away", Standing({10, 10, 10}), origin, one, false, {}, {}, 0},
      // A body whose pose went bad must not feed the solver a contact made of NaN.
      {"nan_pose", Pose({std::nanf(""), 0, 0}), origin, one, false, {}, {}, 0},
  };
}

class KnownPoses : public ::testing::TestWithParam<PoseCase> {};

TEST_P(KnownPoses, ContactMatchesTheGeometryInBothOrders) {
  const PoseCase& c = GetParam();
  const btCapsuleShape capsule(0.3f, 1.0f);
  btBoxShape box(btVector3(1, 0.5f, 2));
  box.setLocalScaling(c.scale);
  PairRig rig(true);
  for (const bool boxFirst : {false, true}) {
    SCOPED_TRACE(boxFirst ? "box first" : "capsule first");
    const std::vector<BoxContact> contacts = rig.Run(capsule, c.capsule, box, c.box, boxFirst);
    if (!c.touches) {
      EXPECT_TRUE(contacts.empty());
      continue;
    }
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(contacts[0].distance, c.distance, 1e-4f);
    ExpectNear(contacts[0].normal, c.normal.normalized(), 1e-4f, "normal");
    ExpectNear(contacts[0].point, c.point, 1e-4f, "point");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KnownPoses, ::testing::ValuesIn(PoseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Random poses near a rotated box: where the general algorithm is exact (the cores apart) the
// answers agree; where it has to search the overlap (the axis inside the box) they agree as
// closely as its search goes.
TEST(CapsuleBoxAgainstGeneralAlgorithm, AgreesOverRandomPoses) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(-1, 1);
  PairRig ours(true), general(false);
  const btCapsuleShape capsule(0.35f, 1.3f);
  const btBoxShape box(btVector3(0.8f, 0.45f, 1.5f));
  const btTransform boxPose = Pose({1, 0.5f, -1}, btQuaternion(0.4f, 0.2f, 0.1f));
  int compared = 0, deep = 0;
  for (int i = 0; i < 2000; ++i) {
    const btVector3 at = boxPose * btVector3(unit(rng) * 1.6f, unit(rng) * 1.4f, unit(rng) * 2.2f);
    const btQuaternion turn(btVector3(unit(rng), unit(rng), unit(rng)).normalized(),
                            unit(rng) * SIMD_PI);
    const btTransform pose = Pose(at, turn);
    const std::vector<BoxContact> a = ours.Run(capsule, pose, box, boxPose, i % 2 == 1);
    const std::vector<BoxContact> b = general.Run(capsule, pose, box, boxPose, i % 2 == 1);
    if (b.empty()) {
      // The general algorithm drops what lies beyond its reach; ours is then at least that far.
      if (!a.empty()) {
        EXPECT_GT(a[0].distance, 0.0f) << "pose " << i;
      }
      continue;
    }
    ASSERT_EQ(a.size(), 1u) << "pose " << i;
    SCOPED_TRACE(::testing::Message() << "pose " << i << " distance " << b[0].distance);
    if (b[0].distance > -(0.35f + box.getMargin()) + 0.01f) {
      EXPECT_NEAR(a[0].distance, b[0].distance, 2e-4f);
      ExpectNear(a[0].normal, b[0].normal, 5e-3f, "normal");
      ++compared;
    } else {
      // The general search stops short of the deepest way out, by up to a fraction of a mm.
      EXPECT_NEAR(a[0].distance, b[0].distance, 1e-3f);
      ++deep;
    }
  }
  EXPECT_GT(compared, 300);
  EXPECT_GT(deep, 200);
}

// ---------------------------------------------------------------- in a stepped world

class CapsuleCharacter : public PhysicsTest {
 protected:
  // Feet at `feet`, like the game's characters: an upright capsule 2 m tall on a body that does
  // not turn.
  Rigidbody& Character(const Vec3& feet) {
    GameObject& go = Object("Character", feet);
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.SetCenter({0, 1, 0});
    capsule.SetRadius(0.3f);
    auto& body = go.AddComponent<Rigidbody>();
    body.SetMass(75);
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    return body;
  }
};

TEST_F(CapsuleCharacter, DroppedOnAFloorComesToRestOnItWithoutJitter) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody& body = Character({0.3f, 1, -0.2f});
  Step(90);
  std::vector<float> heights;
  for (int i = 0; i < 60; ++i) {
    Step();
    heights.push_back(body.transform().position().y);
  }
  const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
  EXPECT_NEAR(*low, 0.0f, 0.01f) << "the feet on the floor";
  EXPECT_LT(*high - *low, 1e-4f) << "still";
  EXPECT_LT(glm::length(body.velocity()), 0.01f);
  EXPECT_NEAR(body.transform().position().x, 0.3f, 1e-4f);
  EXPECT_NEAR(body.transform().position().z, -0.2f, 1e-4f);
}

TEST_F(CapsuleCharacter, WalkingIntoAWallSlidesAlongIt) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Box("Wall", {2.15f, 1.5f, 0}, {0.3f, 3, 20});  // its face at x = 2
  Rigidbody& body = Character({0, 0, 0});
  Step(10);
  for (int i = 0; i < 90; ++i) {
    const Vec3 v = body.velocity();
    body.SetVelocity({3, v.y, 3});  // into the wall at 45 degrees
    Step();
  }
  const Vec3 p = body.transform().position();
  EXPECT_NEAR(p.x, 2 - 0.3f, 0.02f) << "against the face, not through it";
  EXPECT_GT(p.z, 3.0f) << "slid on along the wall (4.5 m without its friction)";
  EXPECT_NEAR(p.y, 0.0f, 0.02f) << "still on the floor";
}

TEST_F(CapsuleCharacter, StartingWithItsAxisInsideABoxIsPushedOut) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Box("Crate", {1, 0.5f, 0}, {1, 1, 1});  // x from 0.5 to 1.5
  Rigidbody& body = Character({0.7f, 0, 0});
  Step(60);
  const Vec3 p = body.transform().position();
  EXPECT_NEAR(p.x, 0.5f - 0.3f, 0.01f) << "out through the nearest side, and no further";
  EXPECT_NEAR(p.z, 0.0f, 0.01f);
  EXPECT_NEAR(p.y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace lc::testing
