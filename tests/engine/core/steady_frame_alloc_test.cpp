// Once a match runs, a frame allocates nothing: behaviours update, send messages, start and
// resume routines, look objects up, and objects are handed out and taken back as pools do it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "alloc_counter.h"
#include "core_test_support.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace lc::test {
namespace {

const Message<int> kTick{"Tick"};
const Message<void> kPoke{"Poke"};

template <class T>
void Escape(T* p) {
  asm volatile("" : : "g"(p) : "memory");
}

class Ticker;
Routine Pulse(Ticker* t);
Routine Gated(Ticker* t);
Routine Short(Ticker* t);

class Ticker : public Behaviour {
 public:
  Ref<GameObject> peer;
  Ref<GameObject> pooled;  // an object this one hands out and takes back
  Ref<GameObject> container;
  int ticks = 0, pokes = 0, frames = 0, pulses = 0, shorts = 0, found = 0;
  std::vector<GameObject*> tagged;  // out of the pool, found by tag after the pool moved them
  std::size_t taggedSeen = 0;
  bool gate = false;

  void OnTick(const int& n) { ticks += n; }
  void OnPoke() { ++pokes; }
  static void Reflect(TypeBuilder<Ticker>& t) {
    t.On(kTick, &Ticker::OnTick);
    t.On(kPoke, &Ticker::OnPoke);
  }
  void Start() override {
    tagged.reserve(128);
    StartRoutine(Pulse(this));
    StartRoutine(Gated(this));
  }
  void Update() override {
    ++frames;
    gate = frames % 3 == 0;
    if (GameObject* p = peer.Get()) p->SendMessage(kTick, 1);
    gameObject().SendMessage("Poke");
    if (frames % 10 == 0) StartRoutine(Short(this));
    if (GameObject* p = pooled.Get(); p && frames % 7 == 0) {
      const bool out = p->activeSelf();
      p->transform().SetParent(out ? &container->transform() : nullptr, false);
      p->SetActive(!out);
    }
    transform().Translate({0, 0, 0.01f});
    if (frames % 30 == 0) {
      World& w = World::Current();
      found += w.Find("Ticker0") != nullptr;
      found += w.FindWithTag("Player") != nullptr;
      found += w.FindObjectOfType<Quiet>() != nullptr;
      tagged.clear();
      w.FindGameObjectsWithTag("Pooled", tagged);
      taggedSeen += tagged.size();
    }
  }
  void LateUpdate() override { transform().Rotate({0, 1, 0}); }
};

Routine Pulse(Ticker* t) {
  for (;;) {
    co_await WaitSeconds(0.1f);
    co_await WaitNextFrame();
    ++t->pulses;
  }
}

Routine Gated(Ticker* t) {
  for (;;) {
    co_await WaitUntil([t] { return t->gate; });
    co_await WaitRealSeconds(0.05f);
    co_await WaitWhile([t] { return t->gate; });
  }
}

Routine Short(Ticker* t) {
  co_await WaitNextFrame();
  ++t->shorts;
}

using SteadyFrame = CoreTest;

TEST_F(SteadyFrame, CounterSeesAKnownAllocation) {
  if (!AllocCounter::Available()) GTEST_SKIP() << "a sanitizer owns the allocator";
  AllocCounter counter;
  auto p = std::make_unique<int>(1);
  Escape(p.get());
  void* m = std::malloc(32);
  Escape(m);
  std::free(m);
  EXPECT_EQ(counter.Count(), 2u);
}

TEST_F(SteadyFrame, AllocatesNothingAfterWarmUp) {
  if (!AllocCounter::Available()) GTEST_SKIP() << "a sanitizer owns the allocator";
  ComponentRegistry::Instance().Register<Ticker, Behaviour>("Ticker");
  GameObject& container = Make("Pool");
  container.SetActive(false);
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 100; ++i) {
    GameObject& g = Make("Ticker" + std::to_string(i));
    tickers.push_back(&g.AddComponent<Ticker>());
    g.AddComponent<Quiet>();
    Make("Copy" + std::to_string(i), &container).SetTag("Pooled");
  }
  for (int i = 0; i < 100; ++i) {
    tickers[i]->peer = &tickers[(i + 1) % 100]->gameObject();
    tickers[i]->pooled = &container.transform().GetChild(i)->gameObject();
    tickers[i]->container = &container;
  }
  gJournal = nullptr;  // the journal itself would allocate
  Frames(120);

  AllocCounter counter;
  Frames(600);
  EXPECT_EQ(counter.Count(), 0u);

  // The frames did the work they were meant to.
  const Ticker& t = *tickers[0];
  EXPECT_EQ(t.frames, 720);
  EXPECT_EQ(t.ticks, 720);
  EXPECT_EQ(t.pokes, 720);
  EXPECT_GT(t.pulses, 50);
  EXPECT_EQ(t.shorts, 71);
  EXPECT_GT(t.taggedSeen, 0u);
  EXPECT_EQ(t.found, 24 * 3 - 24)
      << "nothing is tagged Player";  // the one started in the last frame is still waiting
}

// What a match destroys (a toast, a closed screen, a spent effect) is freed at the end of the
// frame without a heap allocation: the destroy queues keep their buffers, and so does the
// object table's list of free slots.
TEST_F(SteadyFrame, DestroyingObjectsAndComponentsDuringPlayAllocatesNothing) {
  if (!AllocCounter::Available()) GTEST_SKIP() << "a sanitizer owns the allocator";
  std::vector<GameObject*> doomed;
  std::vector<Quiet*> parts;  // components destroyed alone, their objects stay
  for (int i = 0; i < 40; ++i) {
    GameObject& g = Make("Doomed" + std::to_string(i));
    g.AddComponent<Quiet>();
    Make("Child", &g).AddComponent<Quiet>();
    doomed.push_back(&g);
    parts.push_back(&Make("Keeper" + std::to_string(i)).AddComponent<Quiet>());
  }
  gJournal = nullptr;
  World& w = World::Current();
  w.Destroy(*doomed[0]);
  w.Destroy(*parts[0]);
  Frames(2);

  AllocCounter counter;
  for (int i = 1; i < 40; ++i) {
    w.Destroy(*doomed[i]);
    if (i % 3 == 0 && i + 1 < 40) w.Destroy(*doomed[++i]);  // two in one frame
    w.Destroy(*parts[i]);
    Frames(1);
  }
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(w.Find("Doomed39"), nullptr);
  GameObject* keeper = w.Find("Keeper39");
  ASSERT_NE(keeper, nullptr) << "only its component went";
  EXPECT_EQ(keeper->GetComponent<Quiet>(), nullptr);
}

}  // namespace
}  // namespace lc::test
