// The frame loop's cost per Update call, against a hand-written loop of virtual calls over the
// same behaviours: the difference is what the engine adds (lists, checks, stages).
#include <chrono>
#include <vector>

#include "bench/core/bench_support.h"

namespace lc::bench {
namespace {

class Trivial : public Behaviour {
 public:
  std::uint64_t calls = 0;
  void Update() override { ++calls; }
};

void BM_FrameLoop10kBehaviours(benchmark::State& state) {
  RegisterBehaviour<Trivial>("Trivial");
  constexpr int kCount = 10000;
  World world;
  std::vector<Behaviour*> direct;
  direct.reserve(kCount);
  for (int i = 0; i < kCount; ++i)
    direct.push_back(&world.CreateObject("B").AddComponent<Trivial>());
  world.Step(kFrame);  // Start

  using Clock = std::chrono::steady_clock;
  Clock::duration engine{}, hand{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    world.Step(kFrame);
    const auto t1 = Clock::now();
    for (Behaviour* b : direct) b->Update();
    const auto t2 = Clock::now();
    engine += t1 - t0;
    hand += t2 - t1;
  }
  const double calls = double(state.iterations()) * kCount;
  const auto ns = [&](Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count() / calls;
  };
  state.counters["engine_ns_per_update"] = ns(engine);
  state.counters["hand_loop_ns_per_call"] = ns(hand);
  state.counters["overhead_ns_per_update"] = ns(engine) - ns(hand);
  benchmark::DoNotOptimize(static_cast<Trivial*>(direct.front())->calls);
}
BENCHMARK(BM_FrameLoop10kBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lc::bench
