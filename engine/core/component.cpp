/*
 * Ties a component to its object and the current World, which is told of enable changes and runs
 * the routines.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace lc {

Transform& Component::transform() const {
  return owner_->transform();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Changed before the call, so the world already sees the new state; setting the same value again
  // never gets this far.
  enabled_ = enabled;
  World::Current().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject().activeInHierarchy() && !IsDestroying();
}

RoutineId Behaviour::StartRoutine(Routine routine) {
  return World::Current().routines().Adopt(std::move(routine), *this);
}

void Behaviour::StopRoutine(RoutineId id) {
  World::Current().routines().Stop(id);
}

void Behaviour::StopAllRoutines() {
  World::Current().routines().StopAll(*this);
}

}  // namespace lc
