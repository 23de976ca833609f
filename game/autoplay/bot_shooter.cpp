#include "game/autoplay/bot_shooter.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/ai/ai_controller.h"
#include "game/autoplay/bot_enemies.h"
#include "game/controls/aiming_base.h"
#include "game/controls/movement_base.h"
#include "game/motor/character_motor.h"
#include "game/motor/gun.h"
#include "game/motor/mobile_controller.h"

namespace lc {
namespace {

// A person's taps come a little more than a quarter of a second apart at best.
constexpr float kTapIntervalMin = 0.28f;
constexpr float kTapIntervalMax = 0.45f;

}  // namespace

bool BotShooter::Touchable(const BotView& view, const BotEnemy& enemy, Vec2& pixel) {
  const CharacterMotor* motor = enemy.motor;
  if (!motor || !motor->IsAlive) return false;
  // An enemy the renderer hides (behind scenery, off the screen) is not there for a person.
  if (const AIController* ai = enemy.ai; ai && !ai->isVisible) return false;
  const Vec3 screen = view.camera->WorldToScreenPoint(motor->Body());
  if (screen.z <= 0) return false;
  pixel = Vec2(screen);
  // A finger on the pad would walk the player, not shoot.
  return view.aiming->isInside(pixel) && !view.pad->isInside(pixel);
}

GameObject* BotShooter::PickTarget(const BotView& view, Vec2& pixel) const {
  // Stay on the enemy already under the finger while it can still be shot.
  if (GameObject* current = target_.Get()) {
    const BotEnemy* listed = nullptr;
    for (const BotEnemy& enemy : *view.enemies)
      if (enemy.object == current) listed = &enemy;
    if (Touchable(view, listed ? *listed : BotEnemies::PartsOf(*current), pixel)) return current;
  }
  GameObject* best = nullptr;
  float bestMeter = -1, bestDistance = 0;
  const Vec3 from = view.player->transform().position();
  for (const BotEnemy& enemy : *view.enemies) {
    Vec2 p;
    if (!Touchable(view, enemy, p)) continue;
    // The one closest to landing its hit first, then the nearest.
    const float meter = enemy.ai ? enemy.ai->GetProgress() : 0;
    const float distance = glm::distance(from, enemy.object->transform().position());
    if (!best || meter > bestMeter || (meter == bestMeter && distance < bestDistance)) {
      best = enemy.object;
      bestMeter = meter;
      bestDistance = distance;
      pixel = p;
    }
  }
  return best;
}

void BotShooter::Tick(const BotView& view) {
  const Gun* gun = view.player->GetGun();
  Vec2 pixel;
  GameObject* target = PickTarget(view, pixel);
  target_.Set(target);
  // Nothing to shoot, or the gun is away or reloading: the finger comes off the screen.
  if (!target || !gun || !view.player->IsGunReady()) {
    finger_.Lift();
    return;
  }
  if (gun->GetCurrentFireMode() == WeaponCurrentFireMode::FullAutomatic) {
    if (!finger_.down()) ++touches_;
    finger_.Press(pixel);
    return;
  }
  finger_.Lift();
  // One tap per shot: not while the last one is still waiting to go off.
  if (view.now < nextTapAt_ || view.controller->willFire()) return;
  finger_.Tap(pixel);
  ++touches_;
  nextTapAt_ = view.now + random_.Range(kTapIntervalMin, kTapIntervalMax);
}

}  // namespace lc
