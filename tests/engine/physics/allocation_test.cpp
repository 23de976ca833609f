// Once a scene runs, stepping it and querying it allocate nothing, Bullet included (its
// allocations go through the global operator new, counted here).
#include <algorithm>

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

TEST_F(Allocations, BulletAllocatesThroughTheHooks) {
  const long before = test::AllocationCount();
  Box("Late", {30, 0, 0});  // a new shape and collision object, made by Bullet's allocator
  EXPECT_GT(test::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace lc::testing
