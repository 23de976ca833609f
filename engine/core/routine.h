#pragma once
// Resumable routines: C++20 coroutines that wait for the next frame, a number of scaled or real
// seconds, or a condition. The first step runs inside the call that creates the routine; the
// owning behaviour then adopts it with StartRoutine, and the frame resumes it when its wait is
// over. Frames come from a pool, so starting a routine during a match allocates nothing.
//
//   Routine Blink(Behaviour* self) {
//     co_await WaitSeconds(0.5f);
//     ...
//   }
//   StartRoutine(Blink(this));
//
// Pass state as parameters: a capturing lambda coroutine called as a temporary dangles.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/core/inline_function.h"

namespace lc {

struct RoutineId {
  std::uint32_t value = 0;
  bool IsValid() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledTime, RealTime, Until, While };
  Kind kind = Kind::None;
  double until = 0;        // the time (scaled or real) at which the wait ends
  std::int64_t frame = 0;  // frame in which the routine suspended: never resumed in it again
  InlineFunction<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // No exception crosses the frame loop.
    void unhandled_exception() { std::terminate(); }
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    RoutineWait wait;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool done() const { return !handle_ || handle_.done(); }
  // Gives up ownership (the scheduler takes it).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Awaitables. Scaled time stops while the game is paused (time scale 0); real time does not.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Resumes on the first frame (after this one) at which `condition` holds.
struct WaitUntil {
  explicit WaitUntil(InlineFunction<bool()> c) : condition(c) {}
  InlineFunction<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
// Resumes on the first frame (after this one) at which `condition` no longer holds.
struct WaitWhile {
  explicit WaitWhile(InlineFunction<bool()> c) : condition(c) {}
  InlineFunction<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Number of routine frames handed out by the pool that were not given back (for tests).
std::size_t RoutineFramesInUse();

}  // namespace lc
