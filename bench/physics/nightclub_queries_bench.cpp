// The scene queries the characters make every frame, on the real "Nightclub 1" with its first
// enemies in: the motor's short ground probe, the enemy's sight line to the player and the cover
// search's small trigger sphere. The level is loaded and played idle for 20 s, then seeded points
// on its floor stand in for the characters, so every run asks the same questions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "bench/support/content_host.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_controller.h"
#include "game/motor/character_motor.h"

namespace lc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPoints = 2000;

struct Nightclub {
  std::unique_ptr<EngineHost> host;
  std::uint32_t groundMask = ~0u, coverMask = 0, sightMask = ~0u;
  std::vector<Vec3> feet;  // points on the floor
  int solids = 0, triggers = 0, moving = 0;

  explicit Nightclub(benchmark::State& state) {
    host = bench::StartContentHost(state, "physics-level");
    if (!host) return;
    std::string error;
    if (!host->scenes().LoadSceneNow("Nightclub 1", error)) {
      state.SkipWithError(error.c_str());
      host.reset();
      return;
    }
    for (int i = 0; i < 1200; ++i) host->Step(kFrame);
    World& world = host->world();
    if (GameObject* player = world.FindWithTag("Player"))
      if (auto* motor = player->GetComponent<CharacterMotor>()) {
        groundMask = motor->groundLayer;
        coverMask = motor->coverLayerMask;
      }
    if (auto* ai = world.FindObjectOfType<AIController>()) sightMask = ai->enemyVisibilityMask;

    std::vector<Collider*> colliders;
    world.FindObjectsOfType(colliders);
    Bounds floor;
    bool first = true;
    for (const Collider* c : colliders) {
      if (!c->isActiveAndEnabled()) continue;
      if (c->attachedRigidbody()) {
        ++moving;
      } else {
        ++(c->isTrigger() ? triggers : solids);
      }
      if (c->isTrigger() || c->attachedRigidbody()) continue;
      const Bounds b = c->bounds();
      if (first) {
        floor = b;
        first = false;
      } else {
        floor = Bounds::FromMinMax(glm::min(floor.min(), b.min()), glm::max(floor.max(), b.max()));
      }
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(floor.min().x, floor.max().x);
    std::uniform_real_distribution<float> z(floor.min().z, floor.max().z);
    for (int tries = 0; feet.size() < kPoints && tries < 50 * kPoints; ++tries) {
      const Vec3 above(x(rng), floor.max().y, z(rng));
      RaycastHit hit;
      if (Physics::Raycast(above, Vec3(0, -1, 0), hit, floor.size().y + 1, groundMask) &&
          hit.normal.y > 0.7f)
        feet.push_back(hit.point);
    }
  }

  void Count(benchmark::State& state) const {
    state.counters["static_solids"] = solids;
    state.counters["static_triggers"] = triggers;
    state.counters["body_colliders"] = moving;
    state.counters["points"] = static_cast<double>(feet.size());
  }
};

void PerQuery(benchmark::State& state, std::size_t n) {
  state.counters["per_query"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// As the motor probes: from a little above the feet, down past them by the fall threshold.
void BM_NightclubGroundProbe(benchmark::State& state) {
  Nightclub level(state);
  if (!level.host) return;
  int hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    for (const Vec3& p : level.feet)
      hits += Physics::Raycast(p + Vec3(0, 0.3f, 0), Vec3(0, -1, 0), hit, 1.3f, level.groundMask);
    benchmark::DoNotOptimize(hits);
  }
  level.Count(state);
  PerQuery(state, level.feet.size());
}
BENCHMARK(BM_NightclubGroundProbe)->Unit(benchmark::kMicrosecond);

// Head height to head height between two floor points, with the enemies' sight mask.
void BM_NightclubSightLine(benchmark::State& state) {
  Nightclub level(state);
  if (!level.host) return;
  const std::size_t n = level.feet.size();
  int hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const Vec3 from = level.feet[i] + Vec3(0, 1.6f, 0);
      const Vec3 line = level.feet[i + 1] + Vec3(0, 1.6f, 0) - from;
      const float length = glm::length(line);
      if (length > 0) hits += Physics::Raycast(from, line / length, hit, length, level.sightMask);
    }
    benchmark::DoNotOptimize(hits);
  }
  PerQuery(state, n - 1);
}
BENCHMARK(BM_NightclubSightLine)->Unit(benchmark::kMicrosecond);

// The cover search: a 0.6 m sphere half a metre above the feet, cover triggers included.
void BM_NightclubCoverSearch(benchmark::State& state) {
  Nightclub level(state);
  if (!level.host) return;
  std::vector<Collider*> out;
  out.reserve(64);
  int found = 0;
  for (auto _ : state) {
    for (const Vec3& p : level.feet)
      found += Physics::OverlapSphere(p + Vec3(0, 0.5f, 0), 0.6f, out, level.coverMask,
                                      QueryTriggers::Collide);
    benchmark::DoNotOptimize(found);
  }
  state.counters["found_per_query"] =
      static_cast<double>(found) / static_cast<double>(state.iterations() * level.feet.size());
  PerQuery(state, level.feet.size());
}
BENCHMARK(BM_NightclubCoverSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lc

BENCHMARK_MAIN();
