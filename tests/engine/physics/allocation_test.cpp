// Once a scene runs, stepping it and querying it allocate nothing, Bullet included (its
// allocations go through the global operator new, counted here).
#include <algorithm>
#include <array>

#include "engine/physics/internal/allocation_hooks.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/allocation_counter.h"

namespace lc::testing {
namespace {

class Allocations : public PhysicsTest {
 protected:
  void SetUp() override {
    if (test::AllocationCount() < 0) GTEST_SKIP() << "allocations are not counted in this build";
  }
  Allocations() {
    RegisterContactRecorder();
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    for (int i = 0; i < 20; ++i) Box("Pillar", {float(i % 5) * 4 - 8, 1, float(i / 5) * 4 - 8});
    Box("Zone", {0, 1, 0}, Vec3(3)).SetIsTrigger(true);
    for (int i = 0; i < 6; ++i) {
      SphereCollider& s = Sphere("Ball", {float(i) - 3, 2 + float(i), 1});
      s.gameObject().AddComponent<Rigidbody>();
      s.gameObject().AddComponent<ContactRecorder>().entries.reserve(64);
    }
    auto& walker = Object("Walker", {-6, 1, -2}).AddComponent<CapsuleCollider>();
    walker_ = &walker.gameObject().AddComponent<Rigidbody>();
    walker_->SetIsKinematic(true);
    hits_.reserve(64);
    overlaps_.reserve(64);
  }

  void Frame(int k) {
    walker_->MovePosition({-6 + 0.1f * static_cast<float>(k % 100), 1, -2});
    Step();
    RaycastHit hit;
    for (int r = 0; r < 20; ++r)
      Physics::Raycast({0, 5, 0}, {std::sin(r * 0.3f), -1, std::cos(r * 0.3f)}, hit);
    Physics::RaycastAll({-10, 1, -8}, kRight, hits_, 30, ~0u, QueryTriggers::Collide);
    Physics::OverlapSphere({0, 1, 0}, 3, overlaps_);
    Physics::SphereCast({0, 5, 0}, 0.3f, -kUp, hit);
    Physics::CapsuleCast({-4, 1, 4}, {-4, 2, 4}, 0.4f, kRight, hit, 10);
  }

  Rigidbody* walker_ = nullptr;
  std::vector<RaycastHit> hits_;
  std::vector<Collider*> overlaps_;
};

TEST_F(Allocations, SteadySteppingAndQueriesAllocateNothing) {
  for (int k = 0; k < 200; ++k) Frame(k);  // warm-up: pools and lists reach their size
  const long before = test::AllocationCount();
  for (int k = 200; k < 400; ++k) Frame(k);
  EXPECT_EQ(test::AllocationCount() - before, 0);
}

// A pooled character going back and coming out again (its body and capsule leave the world and
// join it again) reuses Bullet's blocks once it has done so once.
TEST_F(Allocations, APooledBodyLeavingAndRejoiningAllocatesNothingOnceItHasDoneSo) {
  auto& capsule = Object("Pooled", {6, 1, 6}).AddComponent<CapsuleCollider>();
  capsule.gameObject().AddComponent<Rigidbody>();
  GameObject& pooled = capsule.gameObject();
  const auto cycle = [&](int k) {
    pooled.SetActive(false);
    Frame(k);
    pooled.SetActive(true);
    Frame(k + 1);
  };
  for (int k = 0; k < 200; k += 2) cycle(k);
  const long before = test::AllocationCount();
  for (int k = 200; k < 260; k += 2) cycle(k);
  EXPECT_EQ(test::AllocationCount() - before, 0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({6, 1, 0}, kForward, hit));
  EXPECT_EQ(hit.collider, &capsule) << "the body is back in the world";
}

// Characters that keep apart for a while and then close in shoulder to shoulder (enemies around
// the player) touch each other for the first time: one island of more bodies, and a step of more
// contacts, than any before. Bullet's arrays growing then would mostly be met from recycled
// blocks, not the heap, so its requests are counted as well.
TEST_F(Allocations, ACrowdTouchingForTheFirstTimeGrowsNothing) {
  constexpr int kCrowd = 24;
  std::vector<Rigidbody*> crowd;
  for (int i = 0; i < kCrowd; ++i) {
    auto& capsule = Object("Character", {float(i % 6) * 3 - 7.5f, 1, float(i / 6) * 3 + 6})
                        .AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.35f);
    auto& body = capsule.gameObject().AddComponent<Rigidbody>();
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    crowd.push_back(&body);
  }
  auto& watcher = crowd[8]->gameObject().AddComponent<ContactRecorder>();
  watcher.entries.reserve(64);
  for (int k = 0; k < 200; ++k) Frame(k);  // apart: each on the floor alone
  const long heapBefore = test::AllocationCount();
  const std::uint64_t bulletBefore = physics_internal::BulletBlockRequests();
  for (int i = 0; i < kCrowd; ++i)
    crowd[i]->transform().SetPosition({float(i % 6) * 0.6f - 1.5f, 1, float(i / 6) * 0.6f + 6});
  Step(60);
  EXPECT_EQ(test::AllocationCount() - heapBefore, 0);
  EXPECT_EQ(physics_internal::BulletBlockRequests() - bulletBefore, 0u);
  const std::vector<std::string> seen = watcher.Names();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "collision enter Character"), seen.end())
      << "the crowd touched";
}

// A character's life in a match: it crouches and stands (two capsule heights, the crouched one
// kept when it was made), dies (its only collider a trigger, the body held still) and comes back
// solid. None of it builds anything in the simulation once each change has been made once, and
// each answers the queries as the collider now is.
TEST_F(Allocations, SwitchingToATriggerAndBetweenKeptHeightsAllocatesNothing) {
  auto& capsule = Object("Character", {6, 1, 6}).AddComponent<CapsuleCollider>();
  capsule.KeepShapeForHeight(1.2f);
  auto& body = capsule.gameObject().AddComponent<Rigidbody>();
  body.SetConstraints(RigidbodyConstraints::FreezeRotation);
  RaycastHit hit;
  const auto struck = [&](float y, QueryTriggers q) {
    return Physics::Raycast({6, y, 2}, kForward, hit, 10, ~0u, q) && hit.collider == &capsule;
  };
  struct Check {
    const char* state;
    float y;
    QueryTriggers q;
    bool hit;
  };
  const std::array<Check, 6> checks{{{"crouched, above", 1.6f, QueryTriggers::Ignore, false},
                                     {"crouched, below", 0.8f, QueryTriggers::Ignore, true},
                                     {"standing", 1.6f, QueryTriggers::Ignore, true},
                                     {"dead", 1, QueryTriggers::Ignore, false},
                                     {"dead, triggers asked", 1, QueryTriggers::Collide, true},
                                     {"back", 1, QueryTriggers::Ignore, true}}};
  std::array<bool, 6> seen{};
  const auto look = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) seen[i] = struck(checks[i].y, checks[i].q);
  };
  const auto life = [&](int k) {
    capsule.SetHeight(1.2f);
    capsule.SetCenter({0, -0.4f, 0});
    Frame(k);
    look(0, 2);
    capsule.SetHeight(2);
    capsule.SetCenter(Vec3(0));
    Frame(k + 1);
    look(2, 3);
    capsule.SetIsTrigger(true);
    body.SetConstraints(RigidbodyConstraints::FreezeAll);
    Frame(k + 2);
    look(3, 5);
    capsule.SetIsTrigger(false);
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    Frame(k + 3);
    look(5, 6);
  };
  for (int k = 0; k < 200; ++k) Frame(k);  // standing, as the other frames warm up
  const long firstCrouch = test::AllocationCount();
  const std::uint64_t firstCrouchBlocks = physics_internal::BulletBlockRequests();
  capsule.SetHeight(1.2f);
  capsule.SetCenter({0, -0.4f, 0});
  Frame(200);
  EXPECT_EQ(test::AllocationCount() - firstCrouch, 0);
  EXPECT_EQ(physics_internal::BulletBlockRequests() - firstCrouchBlocks, 0u)
      << "the crouched shape was made with the collider";
  for (int k = 0; k < 200; k += 4) life(k);
  const long heapBefore = test::AllocationCount();
  const std::uint64_t bulletBefore = physics_internal::BulletBlockRequests();
  for (int k = 200; k < 240; k += 4) life(k);
  EXPECT_EQ(test::AllocationCount() - heapBefore, 0);
  EXPECT_EQ(physics_internal::BulletBlockRequests() - bulletBefore, 0u);
  for (std::size_t i = 0; i < checks.size(); ++i)
    EXPECT_EQ(seen[i], checks[i].hit) << checks[i].state;
  EXPECT_NEAR(capsule.transform().position().y, 1, 0.05f) << "it stood on the floor throughout";
}

TEST_F(Allocations, BulletAllocatesThroughTheHooks) {
  const long before = test::AllocationCount();
  Box("Late", {30, 0, 0});  // a new shape and collision object, made by Bullet's allocator
  EXPECT_GT(test::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace lc::testing
