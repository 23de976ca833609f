// Heap allocations in a steady frame: 1,000 behaviours update and send messages, each keeps two
// routines waiting and resuming and starts a short one now and then. The figure must be 0.
#include <memory>
#include <string>

#include "bench/core/alloc_hook.h"
#include "bench/core/bench_support.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"

namespace lc::bench {
namespace {

const Message<int> kTick{"BenchTick"};

class Busy;
Routine Pulse(Busy* b);
Routine Blink(Busy* b);

class Busy : public Behaviour {
 public:
  Ref<GameObject> peer;
  int frames = 0, ticks = 0;
  bool gate = false;
  void OnTick(const int& n) { ticks += n; }
  static void Reflect(TypeBuilder<Busy>& t) { t.On(kTick, &Busy::OnTick); }
  void Start() override {
    StartRoutine(Pulse(this));
    StartRoutine(Blink(this));
  }
  void Update() override {
    ++frames;
    gate = frames % 4 == 0;
    if (GameObject* p = peer.Get()) p->SendMessage(kTick, 1);
    if (frames % 10 == 0) StartRoutine(Blink(this));
    transform().Translate({0, 0, 0.01f});
  }
};

Routine Pulse(Busy* b) {
  for (;;) {
    co_await WaitSeconds(0.1f);
    co_await WaitUntil([b] { return b->gate; });
  }
}

Routine Blink(Busy* b) {
  co_await WaitNextFrame();
  co_await WaitRealSeconds(0.05f);
  (void)b;
}

// The hook must see an allocation it is shown, or a zero would prove nothing.
bool CounterWorks() {
  const std::uint64_t before = alloc_hook::Count();
  auto p = std::make_unique<int>(1);
  benchmark::DoNotOptimize(p.get());
  return alloc_hook::Count() == before + 1;
}

void BM_SteadyFrameAllocations(benchmark::State& state) {
  if (!alloc_hook::Active()) {
    state.SkipWithError("allocation hook off (sanitizer build)");
    return;
  }
  if (!CounterWorks()) {
    state.SkipWithError("the allocation counter did not count a known allocation");
    return;
  }
  RegisterBehaviour<Busy>("BenchBusy");
  World world;
  std::vector<Busy*> all;
  for (int i = 0; i < 1000; ++i)
    all.push_back(&world.CreateObject("Busy" + std::to_string(i)).AddComponent<Busy>());
  for (int i = 0; i < 1000; ++i) all[i]->peer = &all[(i + 1) % 1000]->gameObject();
  for (int i = 0; i < 120; ++i) world.Step(kFrame);  // warm-up: pools and lists reach size

  const std::uint64_t before = alloc_hook::Count();
  for (auto _ : state) world.Step(kFrame);
  state.counters["allocs_per_frame"] =
      double(alloc_hook::Count() - before) / double(state.iterations());
  state.counters["routines"] = double(world.routines().Count());
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lc::bench
