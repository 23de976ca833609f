// Routines: the cost of resuming one whose wait is over, the cost of one still waiting, and
// proof that starting one takes nothing from the heap once the frame pool has warmed up.
#include "bench/core/alloc_hook.h"
#include "bench/core/bench_support.h"
#include "engine/core/routine.h"

namespace lc::bench {
namespace {

class Owner : public Behaviour {
 public:
  std::uint64_t resumes = 0;
};

// Never finishes, so each of these routines has one resume to do in every measured frame.
Routine EveryFrame(Owner* o) {
  for (;;) {
    co_await WaitNextFrame();
    ++o->resumes;
  }
}

// A billion seconds is over 31 years of waiting, so the measured frames cover only the cost of a
// routine that is not yet due.
Routine Sleeps(Owner* o) {
  co_await WaitSeconds(1e9f);
  ++o->resumes;
}

Routine Brief(Owner* o) {
  co_await WaitNextFrame();
  ++o->resumes;
}

constexpr int kRoutines = 10000;

// Spreads the routines evenly, 100 on each of 100 owners, and takes one untimed step so that
// first-frame work stays out of the figure. The counter divides by frames times routines: a frame
// of 1 ms reads as 100 ns per routine.
void RunFrames(benchmark::State& state, Routine (*make)(Owner*)) {
  RegisterBehaviour<Owner>("BenchOwner");
  World world;
  std::vector<Owner*> owners;
  for (int i = 0; i < 100; ++i) owners.push_back(&world.CreateObject("O").AddComponent<Owner>());
  for (int i = 0; i < kRoutines; ++i) owners[i % 100]->StartRoutine(make(owners[i % 100]));
  world.Step(kFrame);
  for (auto _ : state) world.Step(kFrame);
  state.counters["ns_per_routine"] = NsPer(double(state.iterations()) * kRoutines);
}

void BM_RoutineResumeNextFrame10k(benchmark::State& state) {
  RunFrames(state, &EveryFrame);
}
BENCHMARK(BM_RoutineResumeNextFrame10k)->Unit(benchmark::kMicrosecond);

void BM_RoutineStillWaiting10k(benchmark::State& state) {
  RunFrames(state, &Sleeps);
}
BENCHMARK(BM_RoutineStillWaiting10k)->Unit(benchmark::kMicrosecond);

void BM_RoutineStartAndStop(benchmark::State& state) {
  RegisterBehaviour<Owner>("BenchOwner");
  World world;
  Owner& owner = world.CreateObject("O").AddComponent<Owner>();
  // Stopping each routine before starting the next lets its frame be reused, so these rounds fill
  // the pool before the count begins.
  for (int i = 0; i < 64; ++i) owner.StopRoutine(owner.StartRoutine(Brief(&owner)));  // warm-up
  const std::uint64_t before = alloc_hook::Count();
  for (auto _ : state) owner.StopRoutine(owner.StartRoutine(Brief(&owner)));
  state.counters["allocs_per_start"] =
      double(alloc_hook::Count() - before) / double(state.iterations());
  // With the hook off both readings are zero, so the label warns that the result proves nothing.
  if (!alloc_hook::Active()) state.SetLabel("allocation hook off (sanitizer build)");
}
BENCHMARK(BM_RoutineStartAndStop);

}  // namespace
}  // namespace lc::bench
