// Lookups a match makes every frame: a component by type on an object with eight of them (found
// last, and not there at all), and the objects with a tag in a hierarchy of 2,000 objects while
// a pool moves one of them each time.
#include "bench/core/bench_support.h"

namespace lc::bench {
namespace {

class Part : public Behaviour {};
class Other : public Behaviour {};
class Wanted : public Other {};
class Absent : public Behaviour {};

void Register() {
  RegisterBehaviour<Part>("BenchPart");
  ComponentRegistry::Instance().Register<Other, Behaviour>("BenchOther");
  ComponentRegistry::Instance().Register<Wanted, Other>("BenchWanted");
  ComponentRegistry::Instance().Register<Absent, Behaviour>("BenchAbsent");
}

GameObject& MakeEightParts(World& world) {
  Register();
  GameObject& g = world.CreateObject("Parts");
  for (int i = 0; i < 7; ++i) g.AddComponent<Part>();
  g.AddComponent<Wanted>();
  return g;
}

void BM_GetComponentLastOf8(benchmark::State& state) {
  World world;
  GameObject& g = MakeEightParts(world);
  for (auto _ : state) benchmark::DoNotOptimize(g.GetComponent<Other>());
  state.counters["ns_per_lookup"] = NsPer(double(state.iterations()));
}
BENCHMARK(BM_GetComponentLastOf8);

void BM_GetComponentAbsentOf8(benchmark::State& state) {
  World world;
  GameObject& g = MakeEightParts(world);
  for (auto _ : state) benchmark::DoNotOptimize(g.GetComponent<Absent>());
  state.counters["ns_per_lookup"] = NsPer(double(state.iterations()));
}
BENCHMARK(BM_GetComponentAbsentOf8);

// 200 roots with 9 children each; 20 of the roots are tagged and 20 tagged copies wait in an
// inactive pool. Each lookup follows a copy taken out of the pool or put back.
void BM_FindGameObjectsWithTag2000(benchmark::State& state) {
  World world;
  for (int i = 0; i < 200; ++i) {
    GameObject& root = world.CreateObject("Root");
    if (i % 10 == 0) root.SetTag("Enemy");
    for (int c = 0; c < 9; ++c)
      world.CreateObject("Child").transform().SetParent(&root.transform(), false);
  }
  GameObject& pool = world.CreateObject("Pool");
  pool.SetActive(false);
  std::vector<GameObject*> copies;
  for (int i = 0; i < 20; ++i) {
    GameObject& c = world.CreateObject("Copy");
    c.SetTag("Enemy");
    c.transform().SetParent(&pool.transform(), false);
    copies.push_back(&c);
  }
  std::vector<GameObject*> found;
  found.reserve(64);
  std::size_t turn = 0;
  for (auto _ : state) {
    GameObject& c = *copies[turn++ % copies.size()];
    c.transform().SetParent(c.transform().parent() ? nullptr : &pool.transform(), false);
    found.clear();
    world.FindGameObjectsWithTag("Enemy", found);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["ns_per_lookup"] = NsPer(double(state.iterations()));
}
BENCHMARK(BM_FindGameObjectsWithTag2000);

}  // namespace
}  // namespace lc::bench
