// An enemy's physics questions of the frame: its sight line to the player and, while the player
// is in cover, the line that tells whether that cover shelters the player from it. The physics
// world's query pass reads the lines for every enemy before the first Update and casts them on the
// worker threads; Update then reads the answers (canEngagePlayer, CheckEnemyCoverHit).
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/ai/ai_controller.h"
#include "game/motor/character_motor.h"
#include "game/motor/cover.h"

namespace lc {

int AIController::PrepareQueries() {
  asked_.stamp.Clear();
  if (!isActiveAndEnabled() || !_player || !_playerMotor || !_playerMotor->IsAlive || !motor ||
      !motor->IsAlive)
    return 0;
  const CharacterMotor& m = *motor;
  const CharacterMotor& player = *_playerMotor;
  asked_.stamp.Take(transform().position());
  asked_.from = asked_.stamp.position + kUp * (m.CurrentHeight() - 0.1f);
  const Vec3 line =
      player.transform().position() + kUp * (player.CurrentHeight() - 0.1f) - asked_.from;
  asked_.distance = glm::length(line);
  asked_.direction = asked_.distance > 0 ? line / asked_.distance : Vec3(0);
  asked_.sees = false;
  asked_.coverCast = false;
  asked_.coverHits.clear();
  asked_.coverAsked = player.IsInCover();
  if (asked_.coverAsked) {
    const lc::Cover* cover = player.GetCover();
    asked_.coverObject = cover ? &cover->gameObject() : nullptr;
    asked_.coverHasLength = CoverLineBetween(gameObject(), *_player, asked_.coverLine);
  }
  return 1;
}

void AIController::AnswerQueries(int /*item*/) {
  asked_.sees = asked_.distance > 0 && Physics::Raycast(asked_.from, asked_.direction, asked_.sight,
                                                        asked_.distance, enemyVisibilityMask);
  const GameObject* struck = asked_.sees ? asked_.sight.gameObject() : nullptr;
  if (!asked_.coverAsked || !struck || !struck->CompareTag("Player")) return;
  asked_.coverCast = true;
  if (asked_.coverHasLength) {
    const CoverLine& c = asked_.coverLine;
    Physics::RaycastAll(c.from, c.direction, asked_.coverHits, c.length, c.mask,
                        QueryTriggers::Collide);
  }
}

bool AIController::Answered() const {
  return asked_.stamp.Holds(transform().position());
}

}  // namespace lc
