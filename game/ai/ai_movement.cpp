// The movement half of the enemy AI: the situation record, the four-state machine, rests and
// stuck detection.
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_controller.h"
#include "game/core/enemy_attributes.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"
#include "game/motor/gun.h"

namespace lc {

// Starts from a copy, so fields not refreshed here, such as TargetPosition and TargetCover, carry
// over between updates. It reads _isAllowedToFire and so has to follow canEngagePlayer in the same
// update.
AISituation AIController::updateSituation(const AISituation& previous) {
  AISituation s = previous;
  const double now = Time::time();
  s.CurrentCover.Set(motor ? motor->GetCover() : nullptr);
  s.CurrentPosition = transform().position();
  const Gun* gun = motor ? motor->GetGun() : nullptr;
  s.IsGunReady =
      gun && motor->IsGunReady() &&
      Fighting.ReloadFraction * static_cast<float>(gun->ClipSize) <= static_cast<float>(gun->Clip);
  if (_player) {
    s.EnemyPosition = _player->transform().position();
    s.IsEnemyInCover = _playerMotor && _playerMotor->IsInCover();
  }
  if (s.TargetCover && _player) s.IsTargetCoverGood = CheckEnemyCoverHit(gameObject(), *_player);
  s.CanSeeFromCurrentPosition = _isAllowedToFire;
  // Stamped only on the update in which engagement becomes possible, so during a long engagement
  // timeSinceLastSighting keeps growing from its start.
  if (!previous.CanSeeFromCurrentPosition && _isAllowedToFire)
    s.timeOfLastSighting = static_cast<float>(now);
  s.timeSinceLastSighting = static_cast<float>(now) - s.timeOfLastSighting;
  return s;
}

void AIController::Fight() {
  // These two values mean that no rest is running: the elapsed time is then infinite, and infinity
  // > infinity is false, so the rest test in UpdateState cannot pass until Stop() has stamped a
  // time. Clearing moved lets a visible enemy pick a new spot at once.
  stopTime = kNever;
  restTime = kForever;
  if (agent) agent->SetStoppingDistance(0.05f);
  moved = false;
  displacing = false;
  lastCheck = Time::time();
  _state = AIState::fight;
}

void AIController::Wait() {
  if (agent) agent->SetStoppingDistance(0.6f);
  _state = AIState::wait;
}

void AIController::Approach() {
  _state = AIState::approach;
}

Vec2 AIController::RestTimeRange(const GameplayStats& g, int stamina, bool sheltered) {
  // Stamina lengthens a sheltered rest in whole steps, 35 / 10 giving 3 seconds more, but shortens
  // one in the open: with a time step of 0.05, stamina 20 takes off 1 second. A negative result
  // simply ends the rest at once.
  if (sheltered) {
    const float bonus = static_cast<float>(stamina / 10);
    return {g.enemyAvgMinCoverRestTime + bonus, g.enemyAvgMaxCoverRestTime + bonus};
  }
  const float s = static_cast<float>(stamina);
  return {g.enemyAvgMinRestTime - g.enemyAvgTimeStep * s,
          g.enemyAvgMaxRestTime - g.enemyAvgTimeStep * s};
}

void AIController::Stop() {
  // Only the first call since the stamp was cleared draws a rest time; repeated calls would
  // otherwise keep restarting the rest. The cover test has its roles swapped here: the player is
  // the attacker and this enemy the one sheltered.
  if (stopTime == kNever) {
    stopTime = Time::time();
    const bool sheltered =
        motor && motor->IsInCover() && _player && CheckEnemyCoverHit(*_player, gameObject());
    const int stamina = _enemyAttributes ? _enemyAttributes->Stamina() : 0;
    if (gameManager) {
      const Vec2 range = RestTimeRange(*gameManager, stamina, sheltered);
      restTime = Random::Range(range.x, range.y);
    } else {
      restTime = 0;
    }
  }
  if (NavMeshAgent* a = agent.Get()) {
    a->ResetPath();
    a->SetStopped(true);
    a->SetVelocity(Vec3(0));
  }
  _situation.TargetPosition = transform().position();
  agentMovement = {Vec3(0), 0};
}

// The agent is stopped, so the walking input comes from how far the body really moved, at half
// strength. The minimum length guards the division.
void AIController::StandStill() {
  const Vec3 d = transform().position() - lastFramePosition;
  const float length = glm::length(d);
  if (length > std::numeric_limits<float>::min())
    agentMovement = {d / length, 0.5f};
  else
    agentMovement = {Vec3(0), 0};
}

// Samples at most every 0.25 seconds and reports less than 0.1 units of progress. A stuck result
// keeps the old reference point, so slow drift adds up: 0.08 counts as stuck, but another 0.08 the
// same way makes 0.16 and does not.
bool AIController::CheckStuckAgent() {
  const double now = Time::time();
  if (now - lastCheck < 0.25) return false;
  lastCheck = now;
  const Vec3 position = transform().position();
  if (glm::length(position - lastRecordedPosition) < 0.1f) return true;
  lastRecordedPosition = position;
  return false;
}

Vec3 AIController::DecideFightTactic() {
  const int stamina = _enemyAttributes ? _enemyAttributes->Stamina() : 0;
  const float minAngle = gameManager ? gameManager->minAngleOffset : 30;
  const float baseAngle = gameManager ? gameManager->positionAngleOffset : 70;
  const float bonus = gameManager ? gameManager->RankAngleBonus : 50;
  // The integer division raises the angle once per 10 stamina: with the fallback values, 35 gives
  // 70 + 50 * 3 = 220.
  const float maxAngle = baseAngle + bonus * static_cast<float>((stamina * 10) / 100);
  return placeEnemy(transform().position(), minAngle, maxAngle);
}

void AIController::FollowAgent() {
  const Vec3 v = agent ? agent->velocity() : Vec3(0);
  const float speed2 = glm::dot(v, v);
  if (speed2 > maxSpeed * maxSpeed) maxSpeed = std::sqrt(speed2);
  agentMovement = {speed2 > 0 ? v / std::sqrt(speed2) : Vec3(0), 1};
}

void AIController::UpdateState() {
  NavMeshAgent* a = agent.Get();
  const Vec3 position = transform().position();
  const auto arrived = [&] {
    return a && glm::distance(position, a->destination()) <= a->stoppingDistance();
  };
  switch (_state) {
    case AIState::none:
    case AIState::wait:
      if (_isAllowedToFire) {
        Fight();
      } else {
        if (a) a->SetStopped(false);
        _situation.TargetPosition = _situation.EnemyPosition;
        if (a) a->SetDestination(_situation.EnemyPosition);
        _state = AIState::approach;
      }
      break;

    case AIState::approach:
      if (arrived()) {
        Stop();
        if (_isAllowedToFire)
          Fight();
        else
          Wait();
        break;
      }
      if (_isAllowedToFire && (insidePlacementZone || GunInFarZone())) {
        Stop();
        Fight();
      } else if (CheckStuckAgent()) {
        Stop();
      } else {
        FollowAgent();
      }
      break;

    case AIState::fight: {
      const double now = Time::time();
      const bool stopped = !a || a->isStopped();
      if (!displacing && stopped && now - stopTime > restTime) {
        moved = false;
        stopTime = kNever;
        restTime = kForever;
      }
      // One move is allowed per rest: moved stays set until the block above sees the rest run out,
      // and an enemy that is not visible keeps its turn for later.
      if (!moved && visible) {
        moved = true;
        displacing = true;
        if (a) a->SetStopped(false);
        const Vec3 d = DecideFightTactic();
        _situation.TargetPosition = d;
        if (a) a->SetDestination(d);
      }
      // Read again, since the block above may just have set the agent going.
      const bool isStopped = !a || a->isStopped();
      if (!isStopped && arrived()) {
        displacing = false;
        Stop();
      } else if (CheckStuckAgent() && !isStopped) {
        displacing = false;
        Stop();
      } else if (isStopped) {
        StandStill();
      } else {
        FollowAgent();
      }
      // Losing the player during a move does not break it off. displacing was updated just above,
      // so an enemy that arrives in this update can go to Wait at once.
      if (!_isAllowedToFire && !displacing) Wait();
      break;
    }
  }
}

}  // namespace lc
