/*
 * Turns the state of a finished or running match and its frame costs into one line of JSON text.
 * Score, time, kills and spawns come from components looked up in the current world, the mode and
 * difficulty from the game mode instance, the seed from the random generator, and the remaining
 * figures from the bot and the histogram passed in. A component absent from the world gives zeros.
 */
#include "app/autoplay_report.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/frame_cost.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/core/game_mode.h"
#include "game/core/score_manager.h"
#include "game/spawning/enemy_spawn.h"

namespace lc {
std::string AutoplayReport(const AutoplayBot& bot, const FrameCost& cost) {
  const World& world = World::Current();
  const GameMode& mode = GameMode::Instance();
  const auto* score = world.FindObjectOfType<ScoreManager>();
  const auto* spawner = world.FindObjectOfType<EnemySpawn>();
  // A finished match has its duration; a running one is measured up to now.
  double matchTime = 0;
  // A negative matchDuration marks a match still running; without a ScoreManager the time stays 0.
  if (score)
    matchTime = score->matchDuration >= 0 ? score->matchDuration
                                          : Time::time() - static_cast<double>(score->matchStart());
  nlohmann::json line;
  line["mode"] = std::string(EnumName(mode.modeValue));
  line["difficulty"] = std::string(EnumName(mode.modeDifficulty));
  line["seed"] = Random::Seed();
  line["matchOver"] = bot.matchOver();
  line["score"] = score ? score->numericScore : 0;
  line["kills"] = spawner ? static_cast<int>(spawner->numberOfKills) : 0;
  line["spawns"] = spawner ? spawner->numberOfSpawns : 0;
  // Keeps milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
  line["matchTime"] = std::round(matchTime * 1000) / 1000;
  line["frames"] = cost.frames();
  line["frameMeanUs"] = std::round(cost.meanMicros() * 10) / 10;
  line["frameP99Us"] = cost.PercentileMicros(0.99);
  line["peakEnemies"] = bot.peakLivingEnemies();
  return line.dump();
}

}  // namespace lc
