#include "engine/core/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LC_SPIN_PAUSE() _mm_pause()
#else
#define LC_SPIN_PAUSE() std::this_thread::yield()
#endif

namespace lc {
namespace {

// A worker that just finished keeps looking for the next pass this long before it sleeps: a
// frame runs a few passes a few tens of microseconds apart, and waking a sleeping thread costs
// about as much as a short pass.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(50);

}  // namespace

struct WorkerPool::Impl {
  std::mutex mutex;
  std::condition_variable wake;  // workers: a pass or the stop
  std::condition_variable left;  // caller: every worker out of the last pass
  std::atomic<std::uint64_t> generation{0};
  bool stop = false;
  int inside = 0;  // workers holding a copy of the current pass (guarded by mutex)
  // The pass; written under the mutex while no worker is inside.
  void* fn = nullptr;
  RangeCall call = nullptr;
  std::size_t count = 0;
  std::size_t grain = 1;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::vector<std::thread> workers;

  // Takes chunks of the pass until none is left; true if it ran any.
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

  void Work() {
    std::uint64_t seen = 0;
    for (;;) {
      const auto spinUntil = std::chrono::steady_clock::now() + kSpinBeforeSleep;
      while (generation.load(std::memory_order_acquire) == seen &&
             std::chrono::steady_clock::now() < spinUntil) {
        for (int i = 0; i < 16; ++i) LC_SPIN_PAUSE();
      }
      void* passFn;
      RangeCall passCall;
      std::size_t passCount, passGrain;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stop || generation.load(std::memory_order_relaxed) != seen; });
        if (stop) return;
        seen = generation.load(std::memory_order_relaxed);
        ++inside;
        passFn = fn;
        passCall = call;
        passCount = count;
        passGrain = grain;
      }
      Drain(next, done, passFn, passCall, passCount, passGrain);
      {
        std::lock_guard lock(mutex);
        if (--inside == 0) left.notify_one();
      }
    }
  }

  void Start(int threads) {
    stop = false;
    for (int i = 1; i < threads; ++i) workers.emplace_back([this] { Work(); });
  }

  void Stop() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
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
  const unsigned hw = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(hw), 1, 8);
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
  {
    std::unique_lock lock(p.mutex);
    // A worker that woke late for the last pass may still hold its copy; it takes nothing more,
    // but must be out before the counters are reset.
    p.left.wait(lock, [&] { return p.inside == 0; });
    p.fn = fn;
    p.call = call;
    p.count = count;
    p.grain = grain;
    p.next.store(0, std::memory_order_relaxed);
    p.done.store(0, std::memory_order_relaxed);
    p.generation.fetch_add(1, std::memory_order_release);
  }
  p.wake.notify_all();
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
