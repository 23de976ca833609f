#pragma once
// Whole matches on the real content, driven through the automation driver as a QA script would.
// A test starts the engine on a fresh data folder, may store settings (the match selection, the
// orientation) and then loads the level; MatchScenario does both with the stored defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/driver_commands.h"
#include "app/engine_host.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_backend.h"
#include "engine/automation/driver.h"
#include "engine/core/world.h"
#include "tests/support/test_folder.h"

namespace lc {

using Json = nlohmann::json;

// What a kill is worth before the combo: the victim's type gives the base on top of the gun's
// reward, its rank the factor, and a critical hit adds half (in whole numbers, as the game
// counts it).
inline int KillReward(const std::string& type, const std::string& rank, int gunReward,
                      bool critical) {
  const std::map<std::string, int> extra{
      {"Thug", 0}, {"Henchman", 200}, {"Bodyguard", 450}, {"Officer", 550}, {"Soldier", 600}};
  const std::map<std::string, int> percent{{"Private", 100},
                                           {"Specialist", 120},
                                           {"Corporal", 130},
                                           {"Sergeant", 135},
                                           {"Veteran", 140}};
  const int base = gunReward + extra.at(type);
  return base * (critical ? 3 : 2) * percent.at(rank) / 200;
}

class ScenarioFixture : public ::testing::Test {
 protected:
  // The engine with an empty save database; nothing is loaded yet.
  void StartEngine() {
    folder_ = std::make_unique<test::TestFolder>("lc-scenario");
    dir_ = folder_->path();
    HostOptions options;
    options.contentDir = std::filesystem::path(LC_SOURCE_DIR) / "content";
    options.dataDir = dir_;
    options.seed = 7;
    std::string error;
    ASSERT_TRUE(engine_.Start(options, error)) << error;
    driver_ =
        std::make_unique<automation::Driver>(engine_.world(), [this] { engine_.Step(1.0f / 60); });
    AddAppCommands(*driver_);
  }
  void LoadLevel() {
    ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "Nightclub 1"}})["ok"], true);
    Run({{"cmd", "step"}, {"frames", 2}});
  }

  Json Run(const Json& command) { return Json::parse(driver_->Execute(command.dump())); }
  void Step(int frames = 1) { Run({{"cmd", "step"}, {"frames", frames}}); }
  void SetPref(const char* key, const Json& value) {
    ASSERT_EQ(Run({{"cmd", "set_pref"}, {"key", key}, {"value", value}})["ok"], true);
  }
  // The screen point of the active object of that name (UI elements are placed in pixels).
  Json ActivePosition(const char* name) {
    const Json found = Run({{"cmd", "find"}, {"name", name}});
    for (const Json& o : found["objects"])
      if (o["active"] == true) return o["position"];
    return nullptr;
  }
  Json State() { return Run({{"cmd", "state"}}); }
  Json Player() { return State()["player"]; }
  void Touch(int id, const char* phase, double x, double y) {
    ASSERT_EQ(Run({{"cmd", "touch"}, {"id", id}, {"phase", phase}, {"x", x}, {"y", y}})["ok"],
              true);
  }
  // A designer field of a live component, as a QA script sets and reads it.
  void SetField(const std::string& path, const char* component, const std::string& field,
                const Json& value) {
    const Json answer = Run({{"cmd", "set"},
                             {"path", path},
                             {"component", component},
                             {"field", field},
                             {"value", value}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
  }
  Json GetField(const std::string& path, const char* component, const char* field) {
    const Json answer =
        Run({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    return answer["value"];
  }
  // Enemy shots cannot end the match while the test plays its part.
  void MakePlayerUnkillable() {
    SetField(player_, "CharacterHealth", "MaxHealth", 1e9);
    SetField(player_, "CharacterHealth", "Health", 1e9);
  }
  // Steps frame by frame until `done(state)`; that state, or null after `maxFrames`.
  template <class F>
  Json StepUntil(int maxFrames, F done) {
    for (int i = 0; i < maxFrames; ++i) {
      Step();
      Json s = State();
      if (done(s)) return s;
    }
    return nullptr;
  }
  static std::vector<Json> Living(const Json& state) {
    std::vector<Json> out;
    for (const Json& e : state["enemies"])
      if (e["alive"] == true) out.push_back(e);
    return out;
  }
  // Plays of "event:/<name>" heard since the record was last cleared (headless, the sound
  // device is the null backend that records what played).
  static int Heard(const std::string& name) {
    auto& null = dynamic_cast<audio::NullAudioBackend&>(audio::AudioEngine::Current().backend());
    int n = 0;
    for (const auto& e : null.record())
      n += e.kind == audio::RecordKind::Play && e.path == "event:/" + name;
    return n;
  }
  static double Distance(const Json& a, const Json& b) {
    const double dx = a[0].get<double>() - b[0].get<double>(),
                 dz = a[2].get<double>() - b[2].get<double>();
    return std::sqrt(dx * dx + dz * dz);
  }

  std::string player_;                        // the player's path, once a test has read it
  std::unique_ptr<test::TestFolder> folder_;  // outlives the engine that writes into it
  std::filesystem::path dir_;
  EngineHost engine_;
  std::unique_ptr<automation::Driver> driver_;
};

class MatchScenario : public ScenarioFixture {
 protected:
  void SetUp() override {
    StartEngine();
    if (!HasFatalFailure()) LoadLevel();
  }
};

}  // namespace lc
