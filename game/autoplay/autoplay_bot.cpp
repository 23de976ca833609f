#include "game/autoplay/autoplay_bot.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/autoplay/bot_enemies.h"
#include "game/autoplay/bot_shooter.h"
#include "game/autoplay/bot_tracer.h"
#include "game/autoplay/bot_walker.h"
#include "game/controls/aiming_base.h"
#include "game/controls/movement_base.h"
#include "game/core/game_manager.h"
#include "game/cqc/cqc_control.h"
#include "game/cqc/cqc_entry.h"
#include "game/cqc/touch_cqc.h"
#include "game/motor/character_health.h"
#include "game/motor/character_motor.h"
#include "game/motor/mobile_controller.h"
#include "game/spawning/enemy_spawn.h"

namespace lc {
namespace {

// Health no volley of hits takes away within one frame.
constexpr float kUnbeatableHealth = 1e9f;
// Mixed into the run's seed, so the bot's draws are not the game generator's for the same seed.
constexpr std::uint64_t kBotSalt = 0x6C61737463616C6Cull;

}  // namespace

struct AutoplayBot::State {
  explicit State(const AutoplayOptions& o)
      : options(o), random(kBotSalt ^ o.seed), shooter(random), walker(random) {}

  // Finds what is missing of the level: none of it exists before the level loads, and a retry
  // replaces all of it.
  bool See(BotView& view);
  void Lift() {
    shooter.Stop();
    walker.Stop();
    tracer.Stop();
  }

  AutoplayOptions options;
  BotRandom random;
  BotShooter shooter;
  BotWalker walker;
  BotTracer tracer;
  BotEnemies enemies;
  Ref<GameManager> manager;
  Ref<EnemySpawn> spawner;
  Ref<CharacterMotor> player;
  Ref<MobileController> controller;
  Ref<CharacterHealth> health;
  Ref<AimingBase> aiming;
  Ref<MovementBase> pad;
  Ref<CQCControl> cqc;
  bool over = false;
  int living = 0;
  int peak = 0;
};

bool AutoplayBot::State::See(BotView& view) {
  World& world = World::Current();
  if (!manager || !spawner) {
    if (GameObject* object = world.Find("GameManager")) {
      manager.Set(object->GetComponent<GameManager>());
      spawner.Set(object->GetComponent<EnemySpawn>());
    }
  }
  if (!player || !controller) {
    if (GameObject* object = world.FindWithTag("Player")) {
      player.Set(object->GetComponent<CharacterMotor>());
      controller.Set(object->GetComponent<MobileController>());
      health.Set(object->GetComponent<CharacterHealth>());
    }
  }
  if (manager && (!aiming || !pad)) {
    if (GameObject* frame = manager->aimingframe.Get())
      aiming.Set(frame->GetComponent<AimingBase>());
    if (GameObject* analog = manager->analogButton.Get())
      pad.Set(analog->GetComponent<MovementBase>());
  }
  if (!cqc)
    if (GameObject* object = world.Find("CQC")) cqc.Set(object->GetComponent<CQCControl>());
  view.now = Time::time();
  view.player = player.Get();
  view.controller = controller.Get();
  view.camera = Camera::main();
  view.aiming = aiming.Get();
  view.pad = pad.Get();
  view.enemies = spawner ? &enemies.Refresh(spawner->enemies) : nullptr;
  return manager && view.player && view.controller && view.camera && view.aiming && view.pad &&
         view.enemies;
}

AutoplayBot::AutoplayBot(const AutoplayOptions& options)
    : state_(std::make_unique<State>(options)) {}

// Defined here because unique_ptr needs the complete State to delete it.
AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::Tick() {
  State& s = *state_;
  BotView view;
  if (!s.See(view)) return;

  s.living = 0;
  for (const BotEnemy& enemy : *view.enemies)
    if (enemy.motor && enemy.motor->IsAlive) ++s.living;
  s.peak = std::max(s.peak, s.living);

  s.over = s.manager->MatchOver();
  if (s.over || !view.player->IsAlive) {
    s.Lift();
    return;
  }
  // A paused game (the quick-start panel, a lost focus) is the player's to resume, not the bot's.
  if (s.manager->IsPaused()) return;
  if (s.options.keepPlayerAlive)
    if (CharacterHealth* h = s.health.Get()) h->MaxHealth = h->Health = kUnbeatableHealth;

  // A close-quarters takedown is a kill too: a bot holding its fire lets enemies reach it.
  if (auto* entry = view.player->GetComponent<CQCEntry>()) entry->SetEnabled(!s.options.holdFire);
  // An enemy that reached the player: both hands leave the HUD, which the encounter hides, and
  // one traces the puzzle.
  if (const CQCControl* cqc = s.cqc.Get(); cqc && cqc->running()) {
    s.shooter.Stop();
    s.walker.Stop();
    if (const TouchCQC* puzzle = cqc->cqcPlayArea.Get()) s.tracer.Tick(*puzzle);
    return;
  }
  s.tracer.Stop();
  if (s.options.holdFire)
    s.shooter.Stop();
  else
    s.shooter.Tick(view);
  s.walker.Tick(view);
}

void AutoplayBot::SetOptions(const AutoplayOptions& options) {
  // A new seed has no effect here: the generator was seeded when State was built.
  state_->options = options;
}

bool AutoplayBot::matchOver() const {
  return state_->over;
}

int AutoplayBot::livingEnemies() const {
  return state_->living;
}

int AutoplayBot::peakLivingEnemies() const {
  return state_->peak;
}

int AutoplayBot::touchesOnEnemies() const {
  return state_->shooter.touchesOnEnemies();
}

}  // namespace lc
