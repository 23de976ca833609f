#pragma once
// A few worker threads for passes over independent items (one enemy's sight line, one crowd
// agent's avoidance). The caller's thread takes part, so a pool of one thread runs everything
// inline. Items are handed out in chunks of consecutive indices; which thread runs an item never
// matters as long as each item writes only its own slot, which is what keeps a match the same
// step for step whatever the thread count. Dispatch allocates nothing.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace lc {

class WorkerPool {
 public:
  // `threads` counts the calling thread: 1 runs every pass inline. Clamped to 1..kMaxThreads.
  explicit WorkerPool(int threads = 1);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  static constexpr int kMaxThreads = 64;
  // The machine's choice: the cores this process may run on, at most 8 (the passes are short;
  // more threads cost more to wake than they save).
  static int DefaultThreads();

  int threads() const;
  // Stops the workers and starts `threads` anew (not during a pass).
  void Resize(int threads);

  // Calls body(begin, end) over consecutive ranges covering [0, count), at most `grain` items
  // each, spread over the pool; returns once every range is done. `body` must not throw and must
  // not start another pass.
  template <class Fn>
  void ForRanges(std::size_t count, std::size_t grain, Fn&& body) {
    if (count == 0) return;
    Run(count, grain == 0 ? 1 : grain, &body, [](void* fn, std::size_t b, std::size_t e) {
      (*static_cast<std::remove_reference_t<Fn>*>(fn))(b, e);
    });
  }
  // Calls body(i) for every i in [0, count).
  template <class Fn>
  void ForEach(std::size_t count, std::size_t grain, Fn&& body) {
    ForRanges(count, grain, [&body](std::size_t b, std::size_t e) {
      for (std::size_t i = b; i < e; ++i) body(i);
    });
  }

 private:
  using RangeCall = void (*)(void*, std::size_t, std::size_t);
  void Run(std::size_t count, std::size_t grain, void* fn, RangeCall call);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lc
