// Scene queries and steps against a level-sized static set: a 40 x 40 m hall with outer and
// inner walls, pillars, counters, tables, chairs and crates (about 300 boxes).
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace lc {
namespace {

constexpr int kRays = 100000;

// The static Physics queries are handed no world, so a benchmark must keep its Level alive while
// it queries, even where the variable looks unused.
struct Level {
  World world;
  PhysicsWorld physics;
  // Also steers the constructor: the furniture and crate loops run until it reaches their limits.
  int boxes = 0;

  Level() {
    RegisterPhysicsComponents();
    world.AddSystem(physics);
    // The fixed seed gives each benchmark in a build the same hall.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    auto box = [&](Vec3 at, Vec3 size, float yaw = 0) {
      GameObject& go = world.CreateObject("Box");
      go.transform().SetPosition(at);
      go.transform().SetEulerAngles({0, yaw, 0});
      go.AddComponent<BoxCollider>().SetSize(size);
      ++boxes;
    };
    // The floor's top is at y = 0 and the ceiling's underside at y = 6, so the 6 m walls centred
    // at 3 fill the height exactly.
    box({0, -0.5f, 0}, {40, 1, 40});        // floor
    box({0, 6.5f, 0}, {40, 1, 40});         // ceiling
    for (int side = 0; side < 4; ++side) {  // outer walls in 4 m panels
      for (int i = 0; i < 10; ++i) {
        // Centres run from -18 to 18, so ten 4 m panels cover -20 to 20 without a gap. Sides 0 and
        // 1 run along x, 2 and 3 along z.
        const float along = -18 + 4.0f * static_cast<float>(i);
        const bool x = side < 2;
        const float edge = side % 2 ? 20.0f : -20.0f;
        box(x ? Vec3(along, 3, edge) : Vec3(edge, 3, along),
            x ? Vec3(4, 6, 0.3f) : Vec3(0.3f, 6, 4));
      }
    }
    // A 4 m panel every 6 m leaves 2 m gaps: the first spans -16 to -12, the next starts at -10.
    for (int i = 0; i < 6; ++i) {  // inner walls with door gaps
      box({-14 + 6.0f * static_cast<float>(i), 1.5f, -6}, {4, 3, 0.2f});
      box({-14 + 6.0f * static_cast<float>(i), 1.5f, 8}, {4, 3, 0.2f});
    }
    for (int i = 0; i < 16; ++i)  // pillars
      box({-15 + 10.0f * static_cast<float>(i % 4), 3, -15 + 10.0f * static_cast<float>(i / 4)},
          {0.6f, 6, 0.6f});
    for (int i = 0; i < 8; ++i)
      box({-12 + 3.0f * static_cast<float>(i), 0.55f, 17}, {2.8f, 1.1f, 0.8f});
    // Tables with four legs and two chairs each, and crates, scattered.
    while (boxes < 270) {
      // Each pass adds seven boxes and the limit is checked only between passes. From the 78 boxes
      // placed so far, 28 passes lead to 274, not 270.
      const Vec3 at{unit(rng) * 34 - 17, 0, unit(rng) * 34 - 17};
      const float yaw = unit(rng) * 360;
      box(at + Vec3(0, 0.75f, 0), {1.2f, 0.05f, 0.8f}, yaw);
      // The low bit of leg picks the x side and the next bit the z side, which gives the four
      // corners.
      for (int leg = 0; leg < 4; ++leg)
        box(at + Vec3(leg & 1 ? 0.5f : -0.5f, 0.37f, leg & 2 ? 0.3f : -0.3f),
            {0.05f, 0.74f, 0.05f});
      box(at + Vec3(0, 0.45f, 0.7f), {0.45f, 0.9f, 0.45f}, yaw);
      box(at + Vec3(0, 0.45f, -0.7f), {0.45f, 0.9f, 0.45f}, yaw);
    }
    // Crates fill up to exactly 300, one box at a time, which is 26 after the furniture.
    while (boxes < 300) {
      const float s = 0.5f + unit(rng);
      box({unit(rng) * 36 - 18, s * 0.5f, unit(rng) * 36 - 18}, Vec3(s), unit(rng) * 90);
    }
    for (int i = 0; i < 10; ++i) world.Step(world.time().fixedDeltaTime);
  }
};

// Drawn before the timed loop, so random numbers cost no measured time. Index i in the three
// vectors describes one ray.
struct RaySet {
  std::vector<Vec3> origins, directions;
  std::vector<float> lengths;
  explicit RaySet(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < kRays; ++i) {
      origins.push_back({unit(rng) * 36 - 18, 0.3f + unit(rng) * 2, unit(rng) * 36 - 18});
      // Pitch runs from -0.36 to 0.24 radians, so more rays point down than up.
      const float yaw = unit(rng) * 6.2831853f, pitch = (unit(rng) - 0.6f) * 0.6f;
      // Sines and cosines of yaw and pitch give a unit vector, so the lengths below are true
      // distances.
      directions.push_back(
          {std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)});
      lengths.push_back(10 + unit(rng) * 20);
    }
  }
};

// Call it after the loop, when the iteration count is final. The inverted rate is time per ray: 20
// ms per iteration shows as 200 ns.
void PerRay(benchmark::State& state) {
  state.counters["per_ray"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ClosestRaycast(benchmark::State& state) {
  Level level;
  const RaySet rays(11);
  int hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    for (int i = 0; i < kRays; ++i)
      hits += Physics::Raycast(rays.origins[i], rays.directions[i], hit, rays.lengths[i]);
    benchmark::DoNotOptimize(hits);
  }
  PerRay(state);
  state.counters["boxes"] = level.boxes;
  // The hits add up over all iterations, so the divisor has to include them too.
  state.counters["hit_share"] =
      static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
}
BENCHMARK(BM_ClosestRaycast)->Unit(benchmark::kMillisecond);

void BM_RaycastAll(benchmark::State& state) {
  Level level;
  const RaySet rays(12);
  std::vector<RaycastHit> hits;
  // The vector is reused for each ray, and reserving here keeps its early growth out of the
  // timing.
  hits.reserve(64);
  for (auto _ : state) {
    int n = 0;
    for (int i = 0; i < kRays; ++i)
      n += Physics::RaycastAll(rays.origins[i], rays.directions[i], hits, rays.lengths[i]);
    benchmark::DoNotOptimize(n);
  }
  PerRay(state);
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMillisecond);

void BM_OverlapSphere(benchmark::State& state) {
  Level level;
  // Only the origins are used, as sphere centres, so per_ray means per sphere here.
  const RaySet points(13);
  std::vector<Collider*> out;
  out.reserve(64);
  for (auto _ : state) {
    int n = 0;
    for (int i = 0; i < kRays; ++i) n += Physics::OverlapSphere(points.origins[i], 2.8f, out);
    benchmark::DoNotOptimize(n);
  }
  PerRay(state);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMillisecond);

// One fixed step with 12 characters (a capsule each, upright) walking through the hall.
void BM_StepWithCharacters(benchmark::State& state) {
  Level level;
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 12; ++i) {
    GameObject& go = level.world.CreateObject("Character");
    go.transform().SetPosition({-15 + 2.5f * static_cast<float>(i), 0.05f, 2});
    auto& capsule = go.AddComponent<CapsuleCollider>();
    // Puts the capsule's middle 1 m above the object's origin, which is at the feet.
    capsule.SetCenter({0, 1, 0});
    capsule.SetRadius(0.35f);
    auto& body = go.AddComponent<Rigidbody>();
    // Without this, contacts could tip the capsules over.
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    bodies.push_back(&body);
  }
  int frame = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const float a = 0.01f * static_cast<float>(frame) + static_cast<float>(i);
      const Vec3 v = bodies[i]->velocity();
      // Sets a level speed of 3 m/s but keeps the vertical part, so gravity and ground contact
      // still decide the height.
      bodies[i]->SetVelocity({3 * std::sin(a), v.y, 3 * std::cos(a)});
    }
    level.world.Step(level.world.time().fixedDeltaTime);
    ++frame;
  }
}
BENCHMARK(BM_StepWithCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lc

BENCHMARK_MAIN();
