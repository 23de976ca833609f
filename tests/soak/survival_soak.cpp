// A long survival match on the real level, played headless by the autoplay bot with the player
// kept alive (the bot's benchmark switch), at the fixed frame delta and as fast as it runs.
// It fails when the game crashes, when a character is found outside the level, when no enemy
// spawned for a whole window of game time, or when the process's memory keeps growing once the
// field is full.
//
//   survival_soak [--minutes M] [--seed N]   (game minutes: 60 by default, as `make soak` runs
//                                             it; CTest runs a few)
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/store/save_services.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/core/game_difficulty.h"
#include "game/core/game_modes.h"
#include "game/motor/character_motor.h"
#include "game/spawning/enemy_spawn.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kFramesPerMinute = 3600;
// The spawner tops the field up every few seconds; a minute without one is a stall.
constexpr long kLongestSpawnGapFrames = kFramesPerMinute;
// Memory may settle during the first minutes (pools, caches); after that it stays within this.
constexpr double kMemoryGrowthAllowedMb = 24;
// Below this the level has no floor: a character there has left the world.
constexpr float kLowestPlausibleY = -50;

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

int Fail(const char* what, long frame) {
  std::fprintf(stderr, "soak: FAILED at game minute %.1f: %s\n",
               static_cast<double>(frame) / kFramesPerMinute, what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  double minutes = 60;
  std::uint32_t seed = 11;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--minutes") minutes = std::atof(argv[i + 1]);
    if (std::string(argv[i]) == "--seed")
      seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
  }
  if (!(minutes > 0)) {
    std::fprintf(stderr, "usage: survival_soak [--minutes M] [--seed N]\n");
    return 2;
  }
  setenv("ALSOFT_DRIVERS", "null", 0);
  const auto dir =
      std::filesystem::temp_directory_path() / ("lc-soak-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  int code = 0;
  {
    lc::HostOptions options;
    options.contentDir = std::filesystem::path(LC_SOURCE_DIR) / "content";
    options.dataDir = dir;
    options.seed = seed;
    lc::EngineHost host;
    std::string error;
    if (!host.Start(options, error)) {
      std::fprintf(stderr, "soak: %s\n", error.c_str());
      return 2;
    }
    lc::store::Preferences* prefs = lc::store::CurrentPrefs();
    prefs->SetInt("GameMode", static_cast<int>(lc::GameModes::ALL_NIGHT));
    prefs->SetInt("GameDifficulty", static_cast<int>(lc::GameDifficulty::HARD));
    if (!host.scenes().LoadSceneNow("Nightclub 1", error)) {
      std::fprintf(stderr, "soak: %s\n", error.c_str());
      return 2;
    }
    lc::AutoplayOptions bot;
    bot.seed = seed;
    bot.keepPlayerAlive = true;
    lc::AutoplayBot player(bot);
    lc::World& world = host.world();

    const long frames = static_cast<long>(minutes * kFramesPerMinute + 0.5);
    const long settledFrame = std::min(frames / 3, 10 * kFramesPerMinute);
    long settledKb = 0, peakKb = 0;
    int lastSpawns = 0;
    long lastSpawnFrame = 0;
    std::vector<lc::CharacterMotor*> motors;
    for (long frame = 1; frame <= frames && code == 0; ++frame) {
      host.Step(kFrame);
      player.Tick();
      if (player.matchOver()) {
        code = Fail("the match ended although the player is kept alive", frame);
        break;
      }
      const auto* spawner = world.FindObjectOfType<lc::EnemySpawn>();
      const int spawns = spawner ? spawner->numberOfSpawns : 0;
      if (spawns != lastSpawns) {
        lastSpawns = spawns;
        lastSpawnFrame = frame;
      } else if (frame - lastSpawnFrame > kLongestSpawnGapFrames) {
        code = Fail("no enemy spawned for a minute of game time", frame);
      }
      if (frame % 60 == 0) {
        motors.clear();
        world.FindObjectsOfType(motors);
        for (const lc::CharacterMotor* m : motors) {
          const lc::Vec3 p = m->transform().position();
          if (!std::isfinite(p.y) || p.y < kLowestPlausibleY) {
            std::fprintf(stderr, "soak: %s at (%.1f, %.1f, %.1f)\n", m->gameObject().Path().c_str(),
                         p.x, p.y, p.z);
            code = Fail("a character left the level", frame);
            break;
          }
        }
      }
      if (frame == settledFrame) settledKb = ResidentKb();
      if (frame % kFramesPerMinute == 0) {
        const long kb = ResidentKb();
        if (frame > settledFrame) peakKb = std::max(peakKb, kb);
        const lc::GameObject* hero = world.FindWithTag("Player");
        const lc::Vec3 p = hero ? hero->transform().position() : lc::Vec3(0);
        std::printf("minute %3ld: spawns %5d, alive %2d, player at (%.1f, %.2f, %.1f), %ld MB\n",
                    frame / kFramesPerMinute, spawns, player.livingEnemies(), p.x, p.y, p.z,
                    kb / 1024);
        std::fflush(stdout);
      }
    }
    if (code == 0 && settledKb > 0 && (peakKb - settledKb) / 1024.0 > kMemoryGrowthAllowedMb) {
      std::fprintf(stderr, "soak: memory grew from %ld MB to %ld MB after the field filled\n",
                   settledKb / 1024, peakKb / 1024);
      code = Fail("memory is not flat", frames);
    }
    if (code == 0)
      std::printf("soak: %.0f game minutes, %d spawns, no fault\n", minutes, lastSpawns);
  }
  std::filesystem::remove_all(dir);
  return code;
}
