// A character's physics questions of the frame: the ground probe under its feet and the cover
// search's sphere around it. The physics world's query pass reads where every character stands
// before the first Update and casts their questions on the worker threads; the after-update step
// then reads the answers (ProbeGround, UpdateCoverSearch).
#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/motor/character_motor.h"

namespace lc {

int CharacterMotor::PrepareQueries() {
  asked_.stamp.Clear();
  if (!isActiveAndEnabled() || Time::timeScale() <= 0) return 0;
  asked_.stamp.Take(transform().position());
  asked_.lift = characterRadius_;
  asked_.reach = asked_.lift + std::max(GroundThreshold, FallThreshold);
  asked_.grounded = false;
  asked_.covers.clear();
  // As UpdateCoverSearch will ask it; a reach that differs by then is asked again.
  asked_.coverReach = -1;
  if (IsAlive && coverLayerMask != 0)
    asked_.coverReach = CoverSettings.EnterDistance + (cover_.In ? CoverSettings.StayMargin : 0);
  return 1;
}

void CharacterMotor::AnswerQueries(int /*item*/) {
  const Vec3& position = asked_.stamp.position;
  asked_.grounded = Physics::Raycast(position + kUp * asked_.lift, -kUp, asked_.ground,
                                     asked_.reach, groundLayer);
  if (asked_.coverReach >= 0)
    Physics::OverlapSphere(position + kUp * 0.5f, asked_.coverReach, asked_.covers, coverLayerMask,
                           QueryTriggers::Collide);
}

bool CharacterMotor::Answered() const {
  return asked_.stamp.Holds(transform().position());
}

}  // namespace lc
