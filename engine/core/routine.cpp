#include "engine/core/routine.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace lc {
namespace {

// Size-class free lists for coroutine frames. Blocks are carved from chunks that live for the
// whole run, so a warmed-up game starts routines without touching the heap.
class FramePool {
 public:
  static constexpr std::array<std::size_t, 6> kClasses{128, 256, 512, 1024, 2048, 4096};
  // A chunk of every class from the start (a third of a megabyte in all): the routines of a
  // match, started as its enemies arrive and as its effects go back to their pools, then take no
  // block from the heap. Those frames are small: the two smallest classes get room for as many
  // as the level's effect pools can have in flight at once.
  FramePool() {
    chunks_.reserve(256);
    for (std::size_t c = 0; c < kClasses.size(); ++c) Grow(c, c < 2 ? 256 : 32);
  }
  void* Take(std::size_t size) {
    for (std::size_t c = 0; c < kClasses.size(); ++c) {
      if (size > kClasses[c]) continue;
      ++inUse_;
      if (!free_[c]) Grow(c);
      Block* b = free_[c];
      free_[c] = b->next;
      return b;
    }
    ++inUse_;
    return ::operator new(size);  // an outsized frame: rare, and said once
  }
  void Give(void* p, std::size_t size) {
    --inUse_;
    for (std::size_t c = 0; c < kClasses.size(); ++c) {
      if (size > kClasses[c]) continue;
      auto* b = static_cast<Block*>(p);
      b->next = free_[c];
      free_[c] = b;
      return;
    }
    ::operator delete(p);
  }
  std::size_t inUse() const { return inUse_; }

 private:
  struct Block {
    Block* next;
  };
  // A class that ran dry doubles: a busier moment than any before takes the heap a few times
  // in a run, not once per 32 routines.
  void Grow(std::size_t c, std::size_t least = 32) {
    const std::size_t perChunk = std::max(least, made_[c]);
    const std::size_t size = kClasses[c];
    auto* chunk =
        static_cast<unsigned char*>(std::aligned_alloc(alignof(std::max_align_t), size * perChunk));
    if (!chunk) throw std::bad_alloc();
    chunks_.push_back(chunk);
    made_[c] += perChunk;
    for (std::size_t i = 0; i < perChunk; ++i) {
      auto* b = reinterpret_cast<Block*>(chunk + i * size);
      b->next = free_[c];
      free_[c] = b;
    }
  }
  std::array<Block*, kClasses.size()> free_{};
  std::array<std::size_t, kClasses.size()> made_{};
  std::vector<unsigned char*> chunks_;  // never freed: the pool lives as long as the process
  std::size_t inUse_ = 0;
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

void SetWait(Routine::Handle h, RoutineWait::Kind kind, double until) {
  RoutineWait& w = h.promise().wait;
  w.kind = kind;
  w.until = until;
  World* world = World::CurrentOrNull();
  w.frame = world ? world->time().frameCount : 0;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  return Pool().Take(size);
}
void Routine::promise_type::operator delete(void* p, std::size_t size) {
  Pool().Give(p, size);
}
std::size_t RoutineFramesInUse() {
  return Pool().inUse();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

static double Now(bool real) {
  World* w = World::CurrentOrNull();
  if (!w) return 0;
  return real ? w->time().unscaledTime : w->time().time;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::NextFrame, 0);
}
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::ScaledTime, Now(false) + seconds);
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::RealTime, Now(true) + seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::Until, 0);
  h.promise().wait.condition = condition;
}
void WaitWhile::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::While, 0);
  h.promise().wait.condition = condition;
}

// ---- scheduler ----

RoutineScheduler::RoutineScheduler() {
  entries_.reserve(256);
  Pool();  // its first chunks are made with the world, not by a match's first routine
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::Adopt(Routine routine, Behaviour& owner) {
  if (routine.done()) return {};  // finished inside its first step
  if (owner.IsDestroying() || owner.gameObject().IsDestroying()) return {};  // would stop anyway
  if (!owner.gameObject().activeInHierarchy()) {
    log::Warn("a routine cannot start on the inactive object {}", owner.gameObject().Path());
    return {};
  }
  if (++nextId_ == 0) nextId_ = 1;
  entries_.push_back(Entry{routine.Release(), nextId_, &owner, &owner.gameObject(), false});
  return RoutineId{nextId_};
}

// Only marks: compacting here would shift the entries under the loop of the caller.
void RoutineScheduler::Kill(Entry& e) {
  if (e.stopped) return;
  e.stopped = true;
  dirty_ = true;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (Entry& e : entries_)
    if (e.id == id.value) Kill(e);
  if (!resuming_) Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (Entry& e : entries_)
    if (e.owner == &owner) Kill(e);
  if (!resuming_) Compact();
}

void RoutineScheduler::StopAllOn(const GameObject& object) {
  for (Entry& e : entries_)
    if (e.object == &object) Kill(e);
  if (!resuming_) Compact();
}

void RoutineScheduler::Compact() {
  if (!dirty_) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.handle.done()) {
      e.handle.destroy();
      continue;
    }
    entries_[out++] = e;
  }
  entries_.resize(out);
  dirty_ = false;
}

void RoutineScheduler::ResumeReady(const FrameTime& time) {
  resuming_ = true;
  // Routines adopted while resuming are appended and wait at least until the next frame.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped) continue;
    RoutineWait& w = e.handle.promise().wait;
    if (w.frame >= time.frameCount) continue;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::NextFrame:
        ready = true;
        break;
      case RoutineWait::Kind::ScaledTime:
        ready = time.time >= w.until;
        break;
      case RoutineWait::Kind::RealTime:
        ready = time.unscaledTime >= w.until;
        break;
      case RoutineWait::Kind::Until:
        ready = w.condition();
        break;
      case RoutineWait::Kind::While:
        ready = !w.condition();
        break;
    }
    if (!ready) continue;
    Routine::Handle h = e.handle;
    h.resume();  // may add entries: `e` is not used after this
    if (h.done()) {
      entries_[i].stopped = true;
      dirty_ = true;
    }
  }
  resuming_ = false;
  Compact();
}

std::size_t RoutineScheduler::Count() const {
  std::size_t n = 0;
  for (const Entry& e : entries_)
    if (!e.stopped) ++n;
  return n;
}

}  // namespace lc
