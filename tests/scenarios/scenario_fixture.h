#pragma once
// Whole matches on the real content, driven through the automation driver as a QA script would.
// A test starts the engine on a fresh data folder, may store settings (the match selection, the
// orientation) and then loads the level; MatchScenario does both with the stored defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/driver_commands.h"
#include "app/engine_host.h"
#include "engine/automation/driver.h"
#include "engine/core/world.h"
#include "tests/support/test_folder.h"

namespace lc {

using Json = nlohmann::json;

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
  static double Distance(const Json& a, const Json& b) {
    const double dx = a[0].get<double>() - b[0].get<double>(),
                 dz = a[2].get<double>() - b[2].get<double>();
    return std::sqrt(dx * dx + dz * dz);
  }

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
