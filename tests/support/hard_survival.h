#pragma once
// The match the whole-match tests play: the shipped content headless, "Nightclub 1" in survival
// on HARD, with the save database in `dataDir`.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/engine_host.h"
#include "engine/data/scene_manager.h"
#include "engine/store/preferences.h"
#include "engine/store/save_services.h"
#include "game/core/game_difficulty.h"
#include "game/core/game_modes.h"

namespace lc::test {

inline ::testing::AssertionResult StartHardSurvival(EngineHost& engine,
                                                    const std::filesystem::path& dataDir,
                                                    std::uint32_t seed, int threads = 0) {
  HostOptions options;
  options.contentDir = std::filesystem::path(LC_SOURCE_DIR) / "content";
  options.dataDir = dataDir;
  options.seed = seed;
  options.threads = threads;
  std::string error;
  if (!engine.Start(options, error)) return ::testing::AssertionFailure() << error;
  store::Preferences* prefs = store::CurrentPrefs();
  prefs->SetInt("GameMode", static_cast<int>(GameModes::ALL_NIGHT));
  prefs->SetInt("GameDifficulty", static_cast<int>(GameDifficulty::HARD));
  if (!engine.scenes().LoadSceneNow("Nightclub 1", error))
    return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

}  // namespace lc::test
