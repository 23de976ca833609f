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
  const CharacterMotor& player = *_playerMotor;
  asked_.stamp.Take(transform().position());
  asked_.line = SightLineBetween(*motor, player);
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
  const SightLine& line = asked_.line;
  asked_.sees = line.distance > 0 && Physics::Raycast(line.from, line.direction, asked_.sight,
                                                      line.distance, enemyVisibilityMask);
  const GameObject* struck = asked_.sees ? asked_.sight.gameObject() : nullptr;
  if (!asked_.coverAsked || !struck || !struck->CompareTag("Player")) return;
  asked_.coverCast = true;
  if (asked_.coverHasLength) {
    const CoverLine& c = asked_.coverLine;
    Physics::RaycastAll(c.from, c.direction, asked_.coverHits, c.length, c.mask,
                        QueryTriggers::Collide);
  }
}

AIController::SightLine AIController::SightLineBetween(const CharacterMotor& enemy,
                                                       const CharacterMotor& player) {
  SightLine s;
  s.from = enemy.transform().position() + kUp * (enemy.CurrentHeight() - 0.1f);
  const Vec3 to = player.transform().position() + kUp * (player.CurrentHeight() - 0.1f);
  const Vec3 line = to - s.from;
  s.distance = glm::length(line);
  if (s.distance > 0) s.direction = line / s.distance;
  return s;
}

bool AIController::Answered() const {
  return asked_.stamp.Holds(transform().position());
}

}  // namespace lc
