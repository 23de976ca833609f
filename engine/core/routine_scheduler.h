#pragma once
// Keeps the routines adopted by behaviours and resumes those whose wait is over (frame stage 5).
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace lc {

class Behaviour;
class GameObject;
struct FrameTime;

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineId Adopt(Routine routine, Behaviour& owner);
  void Stop(RoutineId id);
  void StopAll(const Behaviour& owner);
  void StopAllOn(const GameObject& object);
  void ResumeReady(const FrameTime& time);
  std::size_t Count() const;

 private:
  struct Entry {
    Routine::Handle handle;
    std::uint32_t id = 0;
    const Behaviour* owner = nullptr;
    const GameObject* object = nullptr;
    bool stopped = false;
  };
  void Kill(Entry& e);
  void Compact();
  std::vector<Entry> entries_;
  std::uint32_t nextId_ = 0;
  bool resuming_ = false;
  bool dirty_ = false;
};

}  // namespace lc
