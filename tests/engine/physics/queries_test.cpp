#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/worker_pool.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/case_printer.h"

namespace lc::testing {
namespace {

constexpr int kA = 8, kB = 9, kC = 10;
constexpr std::uint32_t Bit(int layer) {
  return 1u << layer;
}

// Along +Z from the origin: a trigger, a box, a sphere and a capsule, on different layers.
class RayScene : public PhysicsTest {
 protected:
  RayScene() {
    Box("Trigger", {0, 0, 3}, Vec3(1), kA).SetIsTrigger(true);
    Box("Box", {0, 0, 5}, Vec3(1), kA);
    Sphere("Sphere", {0, 0, 10}, 0.5f, kB);
    auto& cap = Object("Capsule", {0, 0, 15}, kC).AddComponent<CapsuleCollider>();
    cap.SetRadius(0.5f);
    cap.SetHeight(3.0f);
    cap.SetDirection(2);  // lies along the ray: its cap is hit at 15 - 1.5
  }
};

struct RayCase {
  const char* name;
  float maxDistance;
  std::uint32_t mask;
  QueryTriggers triggers;
  const char* expected;  // null: no hit
  float distance;
};

class ClosestRaycast : public RayScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(ClosestRaycast, HitsTheNearestColliderTheMaskAndTriggerChoiceAllow) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  const bool found = Physics::Raycast(Vec3(0), kForward, hit, c.maxDistance, c.mask, c.triggers);
  if (!c.expected) {
    EXPECT_FALSE(found) << "hit " << (hit.collider ? hit.gameObject()->name() : "");
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(hit.gameObject()->name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
  EXPECT_NEAR(hit.point.z, c.distance, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosestRaycast,
    ::testing::Values(
        RayCase{"ignores_triggers", Physics::kInfinity, ~0u, QueryTriggers::Ignore, "Box", 4.5f},
        RayCase{"hits_triggers", Physics::kInfinity, ~0u, QueryTriggers::Collide, "Trigger", 2.5f},
        RayCase{"mask_skips_layer", Physics::kInfinity, Bit(kB) | Bit(kC), QueryTriggers::Collide,
                "Sphere", 9.5f},
        RayCase{"capsule_cap", 100.0f, Bit(kC), QueryTriggers::Ignore, "Capsule", 13.5f},
        RayCase{"short_of_the_box", 4.4f, ~0u, QueryTriggers::Ignore, nullptr, 0},
        RayCase{"reaches_exactly", 4.5f, ~0u, QueryTriggers::Ignore, "Box", 4.5f},
        RayCase{"empty_mask", Physics::kInfinity, 0u, QueryTriggers::Collide, nullptr, 0},
        RayCase{"zero_length", 0.0f, ~0u, QueryTriggers::Collide, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RayScene, RaycastAllReportsEachColliderOnceNearestFirst) {
  std::vector<RaycastHit> hits;
  ASSERT_EQ(Physics::RaycastAll(Vec3(0), kForward, hits, 100, ~0u, QueryTriggers::Collide), 4);
  std::vector<std::string> names;
  for (const RaycastHit& h : hits) names.push_back(h.gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Box", "Sphere", "Capsule"}));
  EXPECT_EQ(Physics::RaycastAll(Vec3(0), kForward, hits, 100, Bit(kA)), 1);
}

TEST_F(PhysicsTest, EqualDistancesComeInSerialOrderWhateverTheOrderTheyJoined) {
  // Two boxes at the same place: the older one joins the simulation last.
  BoxCollider& older = Box("Older", {0, 0, 5});
  BoxCollider& newer = Box("Newer", {0, 0, 5});
  older.SetEnabled(false);
  older.SetEnabled(true);
  std::vector<RaycastHit> hits;
  ASSERT_EQ(Physics::RaycastAll(Vec3(0), kForward, hits), 2);
  EXPECT_EQ(hits[0].collider, &older);
  EXPECT_EQ(hits[1].collider, &newer);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kForward, hit));
  EXPECT_EQ(hit.collider, &older);
  std::vector<Collider*> overlaps;
  ASSERT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.2f, overlaps), 2);
  EXPECT_EQ(overlaps[0], &older);
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingCollidersDeepestFirst) {
  Box("Far", {2.3f, 0, 0});    // 0.2 into a sphere of radius 2
  Box("Near", {-1.0f, 0, 0});  // the centre is 0.5 from its face
  Box("Outside", {0, 3.0f, 0});
  Box("Other layer", {0, 0, 1}, Vec3(1), kA);
  Box("Trigger", {0, 0, -1}).SetIsTrigger(true);
  std::vector<Collider*> out;
  ASSERT_EQ(Physics::OverlapSphere(Vec3(0), 2.0f, out, ~Bit(kA)), 2);
  EXPECT_EQ(out[0]->gameObject().name(), "Near");
  EXPECT_EQ(out[1]->gameObject().name(), "Far");
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0), 2.0f, out, ~0u, QueryTriggers::Collide), 4);
  EXPECT_TRUE(Physics::CheckSphere({0, 3, 0}, 0.6f));
  EXPECT_FALSE(Physics::CheckSphere({0, 3, 0.0f}, 0.6f, Bit(kA)));
  EXPECT_EQ(Physics::OverlapCapsule({2.3f, -5, 0}, {2.3f, 5, 0}, 0.1f, out), 1);
  EXPECT_TRUE(Physics::CheckCapsule({0, 3, -5}, {0, 3, 5}, 0.1f));
}

// One collider, one sphere: found exactly when the surfaces touch or overlap. The radii sit on
// either side of the true distance, so a test by bounding boxes or an unrotated, unscaled shape
// gets some of them wrong. Boxes keep Bullet's rounded edges (a 4 cm margin here), which the
// character's cover search has always seen: the edge and corner answers are for those.
struct SphereCase {
  const char* name;
  const char* shape;  // "box", "turned", "scaled", "sphere", "capsule", "mesh", "body"
  Vec3 centre;
  float radius;
  bool found;
};

class SphereOverlap : public PhysicsTest, public ::testing::WithParamInterface<SphereCase> {
 protected:
  SphereOverlap() {
    const std::string shape = GetParam().shape;
    if (shape == "box" || shape == "turned" || shape == "body") {
      BoxCollider& box = Box("Box", Vec3(0), Vec3(2));                    // -1..1 on each axis
      if (shape == "turned") box.transform().SetEulerAngles({0, 45, 0});  // corner at x 1.414
      if (shape == "body") box.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    } else if (shape == "scaled") {
      GameObject& go = Object("Scaled");
      go.transform().SetLocalScale({2, 1, 1});
      go.AddComponent<BoxCollider>();  // -1..1 on x, -0.5..0.5 on y and z
    } else if (shape == "sphere") {
      Sphere("Sphere", Vec3(0), 0.5f);
    } else if (shape == "capsule") {
      auto& cap = Object("Capsule").AddComponent<CapsuleCollider>();
      cap.SetRadius(0.5f);
      cap.SetHeight(3.0f);  // caps centred at y = +-1
    } else if (shape == "mesh") {
      auto& mesh = Object("Floor").AddComponent<MeshCollider>();
      mesh.SetVertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}});
      mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    }
    Step();
  }
};

TEST_P(SphereOverlap, FindsTheColliderExactlyWhenTheSurfacesMeet) {
  const SphereCase& c = GetParam();
  std::vector<Collider*> out;
  EXPECT_EQ(Physics::OverlapSphere(c.centre, c.radius, out), c.found ? 1 : 0);
  EXPECT_EQ(Physics::CheckSphere(c.centre, c.radius), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereOverlap,
    ::testing::Values(SphereCase{"face_reached", "box", {2, 0, 0}, 1.001f, true},
                      SphereCase{"face_apart", "box", {2.01f, 0, 0}, 1.0f, false},
                      SphereCase{"centre_inside", "box", {0.5f, 0.2f, 0}, 0.1f, true},
                      SphereCase{"edge_reached", "box", {1.7f, 1.7f, 0}, 1.02f, true},
                      SphereCase{"edge_rounded_off", "box", {1.7f, 1.7f, 0}, 1.0f, false},
                      SphereCase{"corner_reached", "box", {1.5f, 1.5f, 1.5f}, 0.9f, true},
                      SphereCase{"corner_missed", "box", {1.5f, 1.5f, 1.5f}, 0.85f, false},
                      SphereCase{"turned_corner_reached", "turned", {1.3f, 0, 0}, 0.05f, true},
                      SphereCase{"turned_face_missed", "turned", {0.9f, 0, 0.9f}, 0.2f, false},
                      SphereCase{"scaled_reached", "scaled", {1.4f, 0, 0}, 0.5f, true},
                      SphereCase{"scaled_missed", "scaled", {0, 0.9f, 0}, 0.3f, false},
                      SphereCase{"sphere_touching", "sphere", {1.5f, 0, 0}, 1.0f, true},
                      SphereCase{"sphere_apart", "sphere", {1.5f, 0, 0}, 0.99f, false},
                      SphereCase{"capsule_cap_touching", "capsule", {0, 2.25f, 0}, 0.75f, true},
                      SphereCase{"capsule_cap_apart", "capsule", {0, 2.3f, 0}, 0.75f, false},
                      SphereCase{"capsule_side", "capsule", {1, 0.9f, 0}, 0.55f, true},
                      SphereCase{"capsule_past_the_side", "capsule", {0.8f, 1.8f, 0}, 0.45f, false},
                      SphereCase{"mesh_reached", "mesh", {0.2f, 0.4f, 0}, 0.5f, true},
                      SphereCase{"mesh_missed", "mesh", {0.2f, 0.6f, 0}, 0.5f, false},
                      SphereCase{"body_reached", "body", {0, -1.5f, 0}, 0.6f, true},
                      SphereCase{"body_missed", "body", {1.5f, 1.5f, 1.5f}, 0.85f, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase {
  const char* name;
  Vec3 origin, direction;
  float distance;
  Vec3 normal;
};

class ExactShapes : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  ExactShapes() {
    Sphere("Sphere", {0, 0, 10}, 1.0f);
    auto& cap = Object("Capsule", {10, 0, 0}).AddComponent<CapsuleCollider>();
    cap.SetRadius(0.5f);
    cap.SetHeight(2.0f);  // caps centred at y = +-0.5
    BoxCollider& turned = Box("Turned", {-10, 0, 0}, {2, 2, 2});
    turned.transform().SetEulerAngles({0, 45, 0});
    GameObject& scaled = Object("Scaled", {0, 10, 0});
    scaled.transform().SetLocalScale({2, 1, 1});
    scaled.AddComponent<BoxCollider>().SetCenter({0.5f, 0, 0});  // spans x 0..2 in the world
  }
};

TEST_P(ExactShapes, DistanceAndNormalMatchTheGeometry) {
  const ShapeCase& c = GetParam();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 50));
  EXPECT_EQ(hit.gameObject()->name(), c.name);
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f)
      << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
}

const float kR2 = std::sqrt(2.0f);
INSTANTIATE_TEST_SUITE_P(
    Cases, ExactShapes,
    ::testing::Values(
        // Off-centre onto the sphere: hits at z = 10 - 0.8 with the normal (0.6, 0, -0.8).
        ShapeCase{"Sphere", {0.6f, 0, 0}, kForward, 9.2f, {0.6f, 0, -0.8f}},
        // Onto the capsule's upper cap: y 0.9 is 0.4 above the cap centre.
        ShapeCase{"Capsule", {0, 0.9f, 0}, kRight, 9.7f, {-0.6f, 0.8f, 0}},
        ShapeCase{"Capsule", {10, 5, 0}, -kUp, 4.0f, kUp},
        ShapeCase{"Capsule", {5, 0.2f, 0}, kRight, 4.5f, -kRight},
        // A cube turned 45 degrees shows its edge at sqrt(2) from its centre.
        ShapeCase{
            "Turned", {-9.9f, 0, 10}, -kForward, 10 - (kR2 - 0.1f), glm::normalize(Vec3(1, 0, 1))},
        ShapeCase{"Scaled", {5, 10, 0}, -kRight, 3.0f, kRight}),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.index); });

TEST_F(PhysicsTest, CastsThatStartInsideAColliderDoNotReportIt) {
  Box("Around", Vec3(0), Vec3(4));
  Box("Beyond", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kForward, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Beyond");
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.25f, kForward, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Beyond");
  EXPECT_NEAR(hit.distance, 4.25f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, SweptCapsuleStopsAtTheFirstCollider) {
  Box("Wall", {0, 1, 5}, {4, 2, 1});
  Box("Low", {0, -3, 2}, {4, 1, 1});  // below the capsule's path
  RaycastHit hit;
  ASSERT_TRUE(Physics::CapsuleCast({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f, kForward, hit, 10));
  EXPECT_EQ(hit.gameObject()->name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_FALSE(Physics::CapsuleCast({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f, kForward, hit, 3.9f));
}

TEST_F(PhysicsTest, MeshHitsReportTheirTriangle) {
  auto& mesh = Object("Ramp", {0, 0, 5}).AddComponent<MeshCollider>();
  mesh.SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  mesh.SetTriangles({0, 1, 2, 0, 2, 3});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.5f, -0.5f, 0}, kForward, hit));
  EXPECT_EQ(hit.collider, &mesh);
  EXPECT_EQ(hit.triangleIndex, 0);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);  // faces the caster from either side
  ASSERT_TRUE(Physics::Raycast({-0.5f, 0.5f, 10}, -kForward, hit));
  EXPECT_EQ(hit.triangleIndex, 1);
  EXPECT_NEAR(hit.normal.z, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, EachColliderOfABodyIsHitAsItself) {
  GameObject& root = Object("Body", {0, 0, 5});
  auto& body = root.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  auto& own = root.AddComponent<BoxCollider>();
  GameObject& child = Object("Arm", {2, 0, 5}, kA);
  child.transform().SetParent(&root.transform());
  auto& arm = child.AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 0, 0}, kForward, hit));
  EXPECT_EQ(hit.collider, &arm);
  EXPECT_EQ(hit.rigidbody(), &body);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_FALSE(Physics::Raycast({2, 0, 0}, kForward, hit, 100, ~Bit(kA)));  // the arm's own layer
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kForward, hit));
  EXPECT_EQ(hit.collider, &own);
}

TEST_F(PhysicsTest, QueriesFollowEnableMoveResizeAndLayerChanges) {
  BoxCollider& box = Box("Box", {0, 0, 5});
  RaycastHit hit;
  box.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), kForward, hit));
  box.SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kForward, hit));

  // Moved: found at the new place once the physics has seen it (the next step).
  box.transform().SetPosition({0, 0, 8});
  Step();
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kForward, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, hit, 7.0f));

  // Resized: at once.
  box.SetSize({1, 1, 3});
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kForward, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);

  // Made a trigger: at once, for the queries that ask for triggers only.
  box.SetIsTrigger(true);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), kForward, hit));
  EXPECT_TRUE(Physics::Raycast(Vec3(0), kForward, hit, 100, ~0u, QueryTriggers::Collide));
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 8}, 0.5f));
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 8}, 0.5f, ~0u, QueryTriggers::Collide));
  box.SetIsTrigger(false);

  // Layer: at once, both ways (a query looking only for layers no scenery is on skips it).
  EXPECT_FALSE(Physics::Raycast(Vec3(0), kForward, hit, 100, Bit(kA)));
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 8}, 0.5f, Bit(kA)));
  box.gameObject().SetLayer(kA);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), kForward, hit, 100, ~Bit(kA)));
  EXPECT_TRUE(Physics::Raycast(Vec3(0), kForward, hit, 100, Bit(kA)));
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 8}, 0.5f, Bit(kA)));

  box.gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), kForward, hit));
}

// The physics notices scenery moves by the transform's change count: a move of the parent, and
// two moves between steps with the matrix read by someone else in between, both count.
TEST_F(PhysicsTest, StaticScenerySeesMovesOfItsParentAndEveryMoveBetweenSteps) {
  GameObject& holder = Object("Holder");
  BoxCollider& box = Box("Box", {0, 0, 5});
  box.transform().SetParent(&holder.transform(), true);
  RaycastHit hit;
  Step();
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kForward, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

  holder.transform().SetPosition({0, 0, 3});
  Step();
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kForward, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);

  box.transform().SetLocalPosition({0, 0, 1});
  (void)box.transform().localToWorldMatrix();  // a renderer reading it in between
  box.transform().SetLocalPosition({0, 0, 2});
  Step();
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kForward, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
}

TEST_F(PhysicsTest, BoundsFollowTheTransform) {
  BoxCollider& box = Box("Box", {1, 2, 3}, {2, 4, 6});
  box.transform().SetEulerAngles({0, 90, 0});
  const Bounds b = box.bounds();
  EXPECT_NEAR(glm::length(b.center - Vec3(1, 2, 3)), 0, 1e-5f);
  EXPECT_NEAR(glm::length(b.extents - Vec3(3, 2, 1)), 0, 1e-5f);
  auto& cap = Object("Cap", {0, 0, 0}).AddComponent<CapsuleCollider>();
  cap.SetDirection(0);
  EXPECT_NEAR(glm::length(cap.bounds().extents - Vec3(1, 0.5f, 0.5f)), 0, 1e-5f);
}

// A furnished floor of static boxes (some turned, some triggers, on three layers), spheres and
// moving capsule bodies, and seeded rays of every kind -- straight down (some a hair inside a
// box's face), level, and any way -- against every collider tested on its own here. A crowd of
// bodies (`bodies`) takes the queries' grid of moving objects instead of their list.
class RandomRays : public PhysicsTest {
 protected:
  struct Shape {
    Collider* collider;
    ColliderShape kind;
    Vec3 half;  // box: half extents; sphere, capsule: x = radius, capsule: y = half height
  };

  explicit RandomRays(int bodies = 6) {
    std::mt19937 rng(11);
    auto grid = [&](int lo, int hi) {  // quarter metres, so faces sit on exact floats
      return static_cast<float>(std::uniform_int_distribution<int>(lo, hi)(rng)) * 0.25f;
    };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const int layers[] = {0, kA, kB};
    Add(Box("Floor", {0, -0.25f, 0}, {20, 0.5f, 20}));
    for (int i = 0; i < 40; ++i) {
      BoxCollider& b = Box("Box" + std::to_string(i), {grid(-36, 36), grid(0, 6), grid(-36, 36)},
                           {grid(2, 12), grid(1, 10), grid(2, 12)}, layers[pick(3)]);
      if (i % 4 == 3) b.transform().SetRotation(glm::angleAxis(grid(1, 12), Vec3(0, 1, 0)));
      if (i % 5 == 4) b.SetIsTrigger(true);
      Add(b);
    }
    // A shelf of thin plates: more in one place than a vertical ray sorts on its own.
    for (int i = 0; i < 40; ++i)
      Add(Box("Plate" + std::to_string(i), {8, 0.0625f + 0.075f * static_cast<float>(i), 8},
              {1, 0.0625f, 1}, layers[pick(3)]));
    for (int i = 0; i < 8; ++i)
      Add(Sphere("Ball" + std::to_string(i), {grid(-36, 36), grid(1, 8), grid(-36, 36)}, grid(1, 4),
                 layers[pick(3)]));
    for (int i = 0; i < bodies; ++i) {
      GameObject& go =
          Object("Body" + std::to_string(i), {grid(-32, 32), 1, grid(-32, 32)}, layers[pick(3)]);
      auto& body = go.AddComponent<Rigidbody>();
      body.SetIsKinematic(true);
      auto& cap = go.AddComponent<CapsuleCollider>();
      cap.SetRadius(0.4f);
      cap.SetHeight(1.8f);
      Add(cap);
      bodies_.push_back(&cap);
      if (i % 2 == 0) {  // a trigger riding along, as a character's zone does
        auto& zone = go.AddComponent<SphereCollider>();
        zone.SetRadius(0.75f);
        zone.SetIsTrigger(true);
        Add(zone);
      }
    }
    Step();
  }

  void Add(Collider& c) {
    Shape s{&c, c.shape(), Vec3(0)};
    const Vec3 scale = c.transform().lossyScale();
    if (auto* b = dynamic_cast<BoxCollider*>(&c)) s.half = b->size() * scale * 0.5f;
    if (auto* sp = dynamic_cast<SphereCollider*>(&c)) s.half.x = sp->radius();
    if (auto* cap = dynamic_cast<CapsuleCollider*>(&c))
      s.half = Vec3(cap->radius(), cap->height() * 0.5f - cap->radius(), 0);
    shapes_.push_back(s);
  }

  // Where along [0, 1] the segment o + t d enters the shape; negative for a miss, or a start
  // inside.
  static float Enter(const Shape& s, const Vec3& origin, const Vec3& d) {
    const Transform& t = s.collider->transform();
    const glm::mat3 toLocal = glm::transpose(glm::mat3_cast(t.rotation()));
    const Vec3 o = toLocal * (origin - t.position()), v = toLocal * d;
    if (s.kind == ColliderShape::Box) {
      float near = -1e30f, far = 1e30f;
      for (int i = 0; i < 3; ++i) {
        if (std::fabs(v[i]) < 1e-12f) {
          if (o[i] < -s.half[i] || o[i] > s.half[i]) return -1;
          continue;
        }
        const float t1 = (-s.half[i] - o[i]) / v[i], t2 = (s.half[i] - o[i]) / v[i];
        near = std::max(near, std::min(t1, t2));
        far = std::min(far, std::max(t1, t2));
      }
      return near <= far && near >= 0 && near <= 1 ? near : -1;
    }
    const auto sphere = [&](const Vec3& c, float r) {
      const Vec3 oc = o - c;
      const float a = glm::dot(v, v), b = glm::dot(oc, v), q = glm::dot(oc, oc) - r * r;
      const float disc = b * b - a * q;
      if (q < 0 || disc < 0) return -1.0f;
      const float hit = (-b - std::sqrt(disc)) / a;
      return hit >= 0 && hit <= 1 ? hit : -1.0f;
    };
    if (s.kind == ColliderShape::Sphere) return sphere(Vec3(0), s.half.x);
    // An upright capsule: its caps, and its side between them.
    const float r = s.half.x, hh = s.half.y;
    const Vec3 axisPoint(0, std::clamp(o.y, -hh, hh), 0);
    if (glm::length(o - axisPoint) < r) return -1;
    float best = 2;
    for (float cap : {-hh, hh})
      if (const float t = sphere(Vec3(0, cap, 0), r); t >= 0) best = std::min(best, t);
    const float a = v.x * v.x + v.z * v.z, b = o.x * v.x + o.z * v.z;
    const float q = o.x * o.x + o.z * o.z - r * r, disc = b * b - a * q;
    if (a > 1e-12f && disc >= 0) {
      const float t = (-b - std::sqrt(disc)) / a;
      if (t >= 0 && t <= 1 && std::fabs(o.y + v.y * t) <= hh) best = std::min(best, t);
    }
    return best <= 1 ? best : -1;
  }

  static bool Wanted(const Collider& c, std::uint32_t mask, QueryTriggers q) {
    return ((mask >> c.gameObject().layer()) & 1u) &&
           (q == QueryTriggers::Collide || !c.isTrigger());
  }

  // Casts the ray both ways (closest hit, every hit) and compares them with every collider
  // tested on its own; true when something was hit.
  bool Check(const Vec3& origin, const Vec3& dir, float length, std::uint32_t mask,
             QueryTriggers q) {
    const Shape* nearest = nullptr;
    float nearestT = 2, secondT = 2;
    std::vector<const Collider*> expected;
    for (const Shape& s : shapes_) {
      if (!Wanted(*s.collider, mask, q)) continue;
      const float t = Enter(s, origin, dir * length);
      if (t < 0) continue;
      expected.push_back(s.collider);
      if (t < nearestT || (t == nearestT && s.collider->serial() < nearest->collider->serial())) {
        secondT = nearestT;
        nearestT = t;
        nearest = &s;
      } else {
        secondT = std::min(secondT, t);
      }
    }
    RaycastHit hit;
    const bool found = Physics::Raycast(origin, dir, hit, length, mask, q);
    EXPECT_EQ(found, nearest != nullptr) << (found ? hit.gameObject()->name() : "");
    if (found && nearest) {
      // The rays that never end keep fewer digits of the distance.
      EXPECT_NEAR(hit.distance, nearestT * length, tolerance_ * std::max(1.0f, length / 200));
      // Two surfaces within a rounding of each other may come either way.
      if (secondT - nearestT > 1e-5f) {
        EXPECT_EQ(hit.collider, nearest->collider) << hit.gameObject()->name();
      }
    }
    std::vector<RaycastHit> all;
    Physics::RaycastAll(origin, dir, all, length, mask, q);
    std::vector<const Collider*> got;
    for (const RaycastHit& h : all) got.push_back(h.collider);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) {
      return a.distance < b.distance;
    }));
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    return found;
  }

  // The second pass: scenery moved and turned, bodies walked, between steps.
  void MoveScenery() {
    for (std::size_t k = 1; k < shapes_.size(); k += 3) {
      Transform& t = shapes_[k].collider->transform();
      t.SetPosition(t.position() + Vec3(0.5f, 0, -0.75f));
      if (shapes_[k].kind == ColliderShape::Box)
        t.SetRotation(glm::angleAxis(0.3f, Vec3(0, 1, 0)) * t.rotation());
    }
    Step();
  }

  std::vector<Shape> shapes_;
  std::vector<Collider*> bodies_;
  float tolerance_ = 1e-4f;  // metres of hit distance, the tests' own arithmetic included
};

TEST_F(RandomRays, FindWhatEveryColliderTestedOnItsOwnFinds) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(-1, 1);
  const std::uint32_t masks[] = {~0u, Bit(kA), ~Bit(kB), Bit(0) | Bit(kB)};
  int hits = 0, vertical = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 600; ++i) {
      Vec3 origin(u(rng) * 10, 0.2f + (u(rng) + 1) * 1.5f, u(rng) * 10), dir;
      float length = 2 + (u(rng) + 1) * 6;
      switch (i % 3) {
        case 0: {  // the ground probe, now and then a hair inside a box's side face
          dir = Vec3(0, -1, 0);
          length = 4;
          const Shape& s = shapes_[static_cast<std::size_t>(i) % 30 + 1];
          if (i % 2 == 0 && s.kind == ColliderShape::Box &&
              s.collider->transform().rotation() == Quat(1, 0, 0, 0))
            origin.x = s.collider->transform().position().x + s.half.x - 1e-3f;
          if (i % 12 == 6) origin = Vec3(8 + u(rng) * 0.5f, origin.y, 8 + u(rng) * 0.5f);
          ++vertical;
          break;
        }
        case 1:
          dir = glm::normalize(Vec3(u(rng), 0, u(rng)));
          break;
        default:
          dir = glm::normalize(Vec3(u(rng), u(rng), u(rng)));
      }
      // From inside a body's capsule (as a character casts), or from just beside one, at it.
      const Transform& body = bodies_[static_cast<std::size_t>(i) % bodies_.size()]->transform();
      if (i % 10 == 1) origin = body.position() + Vec3(0.1f, 0.45f, 0);
      if (i % 10 == 4) origin = body.position() + Vec3(0, 0.2f, 0) - dir * 0.48f;
      const std::uint32_t mask = masks[i % 4];
      const QueryTriggers q = (i / 4) % 2 ? QueryTriggers::Collide : QueryTriggers::Ignore;
      SCOPED_TRACE("pass " + std::to_string(pass) + " ray " + std::to_string(i));
      if (Check(origin, dir, length, mask, q)) ++hits;
    }
    MoveScenery();
  }
  EXPECT_GT(hits, 500);
  EXPECT_EQ(vertical, 400);
}

// Rays across the floor rather than down onto it: longer than the level, from outside it, along
// the axes a hair beside the boxes' faces (quarter metres), and corner to corner.
TEST_F(RandomRays, AcrossTheLevelFindWhatEveryColliderTestedOnItsOwnFinds) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-1, 1);
  const std::uint32_t masks[] = {~0u, Bit(kA), ~Bit(kB), Bit(0) | Bit(kB)};
  const Vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  auto quarter = [&](float range) { return std::round(u(rng) * range * 4) * 0.25f; };
  int hits = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 500; ++i) {
      const float height = 0.2f + (u(rng) + 1) * 1.5f;
      Vec3 origin(u(rng) * 9, height, u(rng) * 9), dir;
      float length = 30 + (u(rng) + 1) * 15;
      switch (i % 5) {
        case 0:  // level and longer than the floor is wide
          dir = glm::normalize(Vec3(u(rng), 0, u(rng)));
          break;
        case 1: {  // from well outside the floor, across it or past it
          const float a = u(rng) * 3.1416f;
          origin = Vec3(std::cos(a), 0, std::sin(a)) * (12 + (u(rng) + 1) * 8);
          origin.y = height;
          const Vec3 aim(u(rng) * 14, height + u(rng) * 0.5f, u(rng) * 14);
          dir = glm::normalize(aim - origin);
          length = glm::length(aim - origin) * (i % 2 ? 2.0f : 0.6f);
          break;
        }
        case 2: {  // along an axis, a hair either side of a line where box faces lie
          dir = axes[i / 5 % 4];
          const float hair = i % 2 ? 1e-3f : -1e-3f;
          origin = Vec3(quarter(12) + hair, height, quarter(12) + hair);
          if (i % 3 == 0) origin.y = std::round(height * 4) * 0.25f + hair;
          break;
        }
        case 3: {  // corner to corner and beyond, at exactly 45 degrees now and then
          const float sx = u(rng) < 0 ? -1.0f : 1.0f, sz = u(rng) < 0 ? -1.0f : 1.0f;
          origin = Vec3(-sx * (10 + u(rng)), height, -sz * (10 + u(rng)));
          if (i % 2) origin = Vec3(-sx * 11, height, -sz * 11);
          dir = glm::normalize(Vec3(sx, u(rng) * 0.05f * (i % 2 == 0), sz));
          break;
        }
        default:  // a short one that stays in a cell or two, and one that never ends
          dir = glm::normalize(Vec3(u(rng), u(rng) * 0.3f, u(rng)));
          length = i % 2 ? 0.05f + (u(rng) + 1) * 0.5f : 1e4f;
      }
      const std::uint32_t mask = masks[i % 4];
      const QueryTriggers q = (i / 4) % 2 ? QueryTriggers::Collide : QueryTriggers::Ignore;
      SCOPED_TRACE("pass " + std::to_string(pass) + " ray " + std::to_string(i));
      if (Check(origin, dir, length, mask, q)) ++hits;
    }
    MoveScenery();
  }
  EXPECT_GT(hits, 300);
}

// 160 bodies, half of them with a trigger riding along: every query takes its moving
// candidates from the grid. Rays and spheres must find what each collider tested on its own
// finds, while the crowd walks across cells between steps and is teleported.
class CrowdedRandomRays : public RandomRays {
 protected:
  // The tests' own capsule arithmetic far from the origin is good to a little over 0.1 mm.
  CrowdedRandomRays() : RandomRays(160) { tolerance_ = 2e-4f; }

  // How far `p` lies outside the shape (negative inside a sphere or a capsule, 0 in a box).
  static float Outside(const Shape& s, const Vec3& p) {
    const Transform& t = s.collider->transform();
    const Vec3 local = glm::transpose(glm::mat3_cast(t.rotation())) * (p - t.position());
    switch (s.kind) {
      case ColliderShape::Box:
        return glm::length(local - glm::clamp(local, -s.half, s.half));
      case ColliderShape::Sphere:
        return glm::length(local) - s.half.x;
      default: {
        const Vec3 axis(0, std::clamp(local.y, -s.half.y, s.half.y), 0);
        return glm::length(local - axis) - s.half.x;
      }
    }
  }

  void CheckSphere(const Vec3& c, float r, std::uint32_t mask, QueryTriggers q) {
    std::vector<const Collider*> expected, unsure;
    for (const Shape& s : shapes_) {
      if (!Wanted(*s.collider, mask, q)) continue;
      // A box's edges and corners are rounded by its margin (up to 4 cm) as collisions see it.
      const float rounding = s.kind == ColliderShape::Box ? 0.04f : 1e-3f;
      const float gap = Outside(s, c) - r;
      if (std::fabs(gap) < rounding)
        unsure.push_back(s.collider);
      else if (gap < 0)
        expected.push_back(s.collider);
    }
    std::vector<Collider*> out;
    Physics::OverlapSphere(c, r, out, mask, q);
    std::vector<const Collider*> got;
    for (const Collider* g : out)
      if (std::find(unsure.begin(), unsure.end(), g) == unsure.end()) got.push_back(g);
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
  }
};

TEST_F(CrowdedRandomRays, RaysAndSpheresFindWhatEveryColliderTestedOnItsOwnFinds) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> u(-1, 1);
  const std::uint32_t masks[] = {~0u, Bit(kA), ~Bit(kB), Bit(0) | Bit(kB)};
  int hits = 0;
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < 400; ++i) {
      const Transform& body = bodies_[static_cast<std::size_t>(i) % bodies_.size()]->transform();
      Vec3 origin(u(rng) * 10, 0.2f + (u(rng) + 1) * 1.5f, u(rng) * 10), dir;
      float length = 2 + (u(rng) + 1) * 6;
      switch (i % 4) {
        case 0:  // the ground probe beside a body
          origin = body.position() + Vec3(u(rng) * 0.6f, 1.5f, u(rng) * 0.6f);
          dir = Vec3(0, -1, 0);
          length = 4;
          break;
        case 1: {  // a sight line to a body, from across the floor
          const Vec3 line = body.position() + Vec3(0, 0.5f, 0) - origin;
          dir = glm::normalize(line);
          length = glm::length(line) + 1;
          break;
        }
        case 2:  // across the whole level and past it
          dir = glm::normalize(Vec3(u(rng), u(rng) * 0.2f, u(rng)));
          length = i % 8 == 2 ? 1e4f : 60;
          break;
        default:
          dir = glm::normalize(Vec3(u(rng), u(rng), u(rng)));
      }
      const std::uint32_t mask = masks[i % 4];
      const QueryTriggers q = (i / 4) % 2 ? QueryTriggers::Collide : QueryTriggers::Ignore;
      SCOPED_TRACE("pass " + std::to_string(pass) + " query " + std::to_string(i));
      if (Check(origin, dir, length, mask, q)) ++hits;
      // The cover search's small sphere by a body, and now and then one over half the floor.
      const Vec3 c = i % 5 == 4 ? Vec3(u(rng) * 8, 1, u(rng) * 8)
                                : body.position() + Vec3(u(rng), u(rng), u(rng)) * 0.8f;
      CheckSphere(c, i % 5 == 4 ? 6.0f : 0.6f, mask, q);
    }
    // The crowd walks a few cells' worth (the grid refiles it on the step), then a third of
    // the scenery and bodies is moved between steps.
    for (Collider* b : bodies_) {
      Transform& t = b->transform();
      t.SetPosition(t.position() + Vec3(2.5f * u(rng), 0, 2.5f * u(rng)));
    }
    Step();
    MoveScenery();
  }
  EXPECT_GT(hits, 600);
}

// Queries cast from many threads at once, after PrepareQueries, give what the same queries cast
// one by one give, in the same order: rays (closest and all), spheres and capsules, with the crowd
// just moved and a capsule resized (so the grid, the bounds and a shape were all waiting).
TEST_F(CrowdedRandomRays, ConcurrentQueriesMatchSerialOnes) {
  struct Query {
    Vec3 origin, dir;
    float length;
    std::uint32_t mask;
    QueryTriggers q;
  };
  struct Answer {
    bool found = false;
    RaycastHit closest;
    std::vector<RaycastHit> all;
    std::vector<Collider*> spheres, capsules;
  };
  std::mt19937 rng(21);
  std::uniform_real_distribution<float> u(-1, 1);
  const std::uint32_t masks[] = {~0u, Bit(kA), ~Bit(kB), Bit(0) | Bit(kB)};
  std::vector<Query> queries;
  for (int i = 0; i < 2000; ++i) {
    const Transform& body = bodies_[static_cast<std::size_t>(i) % bodies_.size()]->transform();
    Query k{Vec3(u(rng) * 10, 0.2f + (u(rng) + 1) * 1.5f, u(rng) * 10), Vec3(0), 0, masks[i % 4],
            (i / 4) % 2 ? QueryTriggers::Collide : QueryTriggers::Ignore};
    if (i % 3 == 0) {  // a ground probe by a body
      k.origin = body.position() + Vec3(u(rng) * 0.6f, 1.5f, u(rng) * 0.6f);
      k.dir = Vec3(0, -1, 0);
      k.length = 4;
    } else {  // a sight line to a body, through the crowd
      const Vec3 line = body.position() + Vec3(0, 0.5f, 0) - k.origin;
      k.dir = glm::normalize(line);
      k.length = glm::length(line) + 3;
    }
    queries.push_back(k);
  }
  const auto answer = [&](const Query& k, Answer& a) {
    a.found = Physics::Raycast(k.origin, k.dir, a.closest, k.length, k.mask, k.q);
    Physics::RaycastAll(k.origin, k.dir, a.all, k.length, k.mask, k.q);
    Physics::OverlapSphere(k.origin, 0.9f, a.spheres, k.mask, k.q);
    Physics::OverlapCapsule(k.origin, k.origin + k.dir * 1.5f, 0.5f, a.capsules, k.mask, k.q);
  };
  for (Collider* b : bodies_) {
    Transform& t = b->transform();
    t.SetPosition(t.position() + Vec3(2.5f * u(rng), 0, 2.5f * u(rng)));
  }
  Physics::SyncTransforms();
  static_cast<CapsuleCollider*>(bodies_[3])->SetRadius(0.6f);

  Physics::PrepareQueries();
  std::vector<Answer> serial(queries.size()), parallel(queries.size());
  WorkerPool pool(8);
  pool.ForEach(queries.size(), 16, [&](std::size_t i) { answer(queries[i], parallel[i]); });
  for (std::size_t i = 0; i < queries.size(); ++i) answer(queries[i], serial[i]);

  const auto same = [](const RaycastHit& a, const RaycastHit& b) {
    return a.collider == b.collider && a.distance == b.distance && a.point == b.point &&
           a.normal == b.normal && a.triangleIndex == b.triangleIndex;
  };
  int found = 0, overlapping = 0;
  for (std::size_t i = 0; i < queries.size(); ++i) {
    SCOPED_TRACE("query " + std::to_string(i));
    const Answer &s = serial[i], &p = parallel[i];
    ASSERT_EQ(p.found, s.found);
    if (s.found) {
      ++found;
      EXPECT_TRUE(same(p.closest, s.closest));
    }
    ASSERT_EQ(p.all.size(), s.all.size());
    for (std::size_t h = 0; h < s.all.size(); ++h) EXPECT_TRUE(same(p.all[h], s.all[h]));
    EXPECT_EQ(p.spheres, s.spheres);
    EXPECT_EQ(p.capsules, s.capsules);
    overlapping += !s.spheres.empty() + !s.capsules.empty();
  }
  EXPECT_GT(found, 1000);
  EXPECT_GT(overlapping, 1000);
}

TEST_F(PhysicsTest, DefaultRaycastLayersLeaveOutIgnoreRaycast) {
  const int ignore = ProjectSettings::Current().NameToLayer("Ignore Raycast");
  ASSERT_GE(ignore, 0);
  Box("Hidden", {0, 0, 5}, Vec3(1), ignore);
  EXPECT_FALSE(Physics::Raycast(Vec3(0), kForward, 100, Physics::DefaultRaycastLayers()));
  EXPECT_TRUE(Physics::Raycast(Vec3(0), kForward, 100));
}

}  // namespace
}  // namespace lc::testing
