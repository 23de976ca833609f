#include "engine/core/worker_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/thread_name.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LC_SPIN_PAUSE() _mm_pause()
#else
#define LC_SPIN_PAUSE() std::this_thread::yield()
#endif

namespace lc {
namespace {

// A worker that just finished keeps looking for the next pass this long before it sleeps. A
// frame's passes (the query pass, the crowd's, the animators') come a few hundred microseconds
// apart, and a worker woken from sleep joins a pass tens of microseconds late: with a 50 us wait
// four threads ran a crowd of 200 at 1.36 times one thread's speed, with this one at 1.56. A pool
// whose passes all stay on the calling thread (a field of 20) never wakes, so never spins.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(1000);

}  // namespace

struct WorkerPool::Impl {
  // Even: a pass is published (or none yet); odd: the caller is writing the next one. Workers
  // sleep on it once they have spun for a while.
  std::atomic<std::uint32_t> generation{0};
  std::atomic<bool> stop{false};
  // Workers holding a copy of the current pass. The caller publishes a pass only once it is
  // zero, so no worker can read the pass while it is being written (see Join).
  std::atomic<int> inside{0};
  // The pass, written only while `generation` is odd and no worker is inside.
  void* fn = nullptr;
  RangeCall call = nullptr;
  std::size_t count = 0;
  std::size_t grain = 1;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::vector<std::thread> workers;

  static void Drain(std::atomic<std::size_t>& next, std::atomic<std::size_t>& done, void* fn,
                    RangeCall call, std::size_t count, std::size_t grain) {
    for (;;) {
      const std::size_t begin = next.fetch_add(grain, std::memory_order_relaxed);
      if (begin >= count) return;
      const std::size_t end = std::min(count, begin + grain);
      call(fn, begin, end);
      done.fetch_add(end - begin, std::memory_order_release);
    }
  }

  // Enters the pass published as `g`; false if the caller has moved on since.
  bool Join(std::uint32_t g) {
    inside.fetch_add(1, std::memory_order_seq_cst);
    // The caller marks the generation odd before it checks `inside`: seeing `g` still here
    // means it will see this worker inside and wait before touching the pass.
    if (generation.load(std::memory_order_seq_cst) != g) {
      inside.fetch_sub(1, std::memory_order_release);
      return false;
    }
    return true;
  }

  void Work() {
    NameThisThread("lc-worker");
    std::uint32_t seen = 0;
    for (;;) {
      std::uint32_t g = generation.load(std::memory_order_acquire);
      const auto spinUntil = std::chrono::steady_clock::now() + kSpinBeforeSleep;
      for (unsigned spins = 1;
           (g == seen || (g & 1u)) && std::chrono::steady_clock::now() < spinUntil; ++spins) {
        for (int i = 0; i < 16; ++i) LC_SPIN_PAUSE();
        // Now and then the core goes to whoever else wants it: with more threads than cores a
        // spinning worker would otherwise hold back the frame's own thread.
        if (spins % 8 == 0) std::this_thread::yield();
        g = generation.load(std::memory_order_acquire);
      }
      while (g == seen || (g & 1u)) {
        generation.wait(g, std::memory_order_acquire);
        g = generation.load(std::memory_order_acquire);
      }
      if (stop.load(std::memory_order_acquire)) return;
      if (!Join(g)) continue;
      seen = g;
      Drain(next, done, fn, call, count, grain);
      inside.fetch_sub(1, std::memory_order_release);
    }
  }

  void Start(int threads) {
    stop.store(false);
    for (int i = 1; i < threads; ++i) workers.emplace_back([this] { Work(); });
  }

  void Stop() {
    stop.store(true, std::memory_order_release);
    generation.fetch_add(2, std::memory_order_acq_rel);
    generation.notify_all();
    for (auto& t : workers) t.join();
    workers.clear();
  }
};

WorkerPool::WorkerPool(int threads) : impl_(std::make_unique<Impl>()) {
  impl_->Start(std::clamp(threads, 1, kMaxThreads));
}

WorkerPool::~WorkerPool() {
  impl_->Stop();
}

int WorkerPool::DefaultThreads() {
  // The cores this process may run on (taskset, a container's limit), not the machine's: more
  // threads than those only take turns.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                  ? CPU_COUNT(&allowed)
                  : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, 8);
}

int WorkerPool::threads() const {
  return static_cast<int>(impl_->workers.size()) + 1;
}

void WorkerPool::Resize(int threads) {
  threads = std::clamp(threads, 1, kMaxThreads);
  if (threads == this->threads()) return;
  impl_->Stop();
  impl_->Start(threads);
}

void WorkerPool::Run(std::size_t count, std::size_t grain, void* fn, RangeCall call) {
  Impl& p = *impl_;
  // Nothing to share, or nobody to share it with: no handshake at all.
  if (p.workers.empty() || count <= grain) {
    for (std::size_t b = 0; b < count; b += grain) call(fn, b, std::min(count, b + grain));
    return;
  }
  p.generation.fetch_add(1, std::memory_order_seq_cst);  // odd: writing
  // A worker that woke late for the last pass may still hold its copy; it takes nothing more,
  // but must be out before the pass is rewritten. It is only looking at an empty counter.
  while (p.inside.load(std::memory_order_seq_cst) != 0) LC_SPIN_PAUSE();
  p.fn = fn;
  p.call = call;
  p.count = count;
  p.grain = grain;
  p.next.store(0, std::memory_order_relaxed);
  p.done.store(0, std::memory_order_relaxed);
  p.generation.fetch_add(1, std::memory_order_release);  // even: published
  p.generation.notify_all();
  Impl::Drain(p.next, p.done, fn, call, count, grain);
  // What is left is running on workers right now: wait for it without sleeping.
  for (int spins = 0; p.done.load(std::memory_order_acquire) < count; ++spins) {
    if (spins < 1024) {
      LC_SPIN_PAUSE();
    } else {
      std::this_thread::yield();
    }
  }
}

}  // namespace lc
