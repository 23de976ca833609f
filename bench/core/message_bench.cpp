// A message to an object with five components, three of which handle it: the cost of one send
// (every handler called), by declared message and by name.
#include "bench/core/bench_support.h"

namespace lc::bench {
namespace {

const Message<int> kHit{"BenchHit"};
const Message<void> kAlert{"BenchAlert"};

class Handles : public Behaviour {
 public:
  int hits = 0, alerts = 0;
  void OnHit(const int& damage) { hits += damage; }
  void OnAlert() { ++alerts; }
  static void Reflect(TypeBuilder<Handles>& t) {
    t.On(kHit, &Handles::OnHit);
    t.On(kAlert, &Handles::OnAlert);
  }
};

class Ignores : public Behaviour {};

GameObject& MakeTarget(World& world) {
  RegisterBehaviour<Handles>("BenchHandles");
  RegisterBehaviour<Ignores>("BenchIgnores");
  GameObject& g = world.CreateObject("Target");
  g.AddComponent<Handles>();
  g.AddComponent<Ignores>();
  g.AddComponent<Handles>();
  g.AddComponent<Ignores>();
  g.AddComponent<Handles>();
  return g;
}

void BM_MessageTyped5Components(benchmark::State& state) {
  World world;
  GameObject& g = MakeTarget(world);
  for (auto _ : state) benchmark::DoNotOptimize(g.SendMessage(kHit, 1));
  state.counters["ns_per_send"] = NsPer(double(state.iterations()));
}
BENCHMARK(BM_MessageTyped5Components);

void BM_MessageByName5Components(benchmark::State& state) {
  World world;
  GameObject& g = MakeTarget(world);
  for (auto _ : state) benchmark::DoNotOptimize(g.SendMessage("BenchAlert"));
  state.counters["ns_per_send"] = NsPer(double(state.iterations()));
}
BENCHMARK(BM_MessageByName5Components);

}  // namespace
}  // namespace lc::bench
