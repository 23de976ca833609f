// Whole matches on the real content, driven through the automation driver as a QA script would.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/driver_commands.h"
#include "app/engine_host.h"
#include "engine/automation/driver.h"
#include "engine/core/world.h"

namespace lc {
namespace {

using Json = nlohmann::json;

class MatchScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("lc-scenario-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    HostOptions options;
    options.contentDir = std::filesystem::path(LC_SOURCE_DIR) / "content";
    options.dataDir = dir_;
    options.seed = 7;
    std::string error;
    ASSERT_TRUE(engine_.Start(options, error)) << error;
    driver_ =
        std::make_unique<automation::Driver>(engine_.world(), [this] { engine_.Step(1.0f / 60); });
    AddAppCommands(*driver_);
    ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "Nightclub 1"}})["ok"], true);
    Run({{"cmd", "step"}, {"frames", 2}});
  }
  void TearDown() override {
    driver_.reset();
    std::filesystem::remove_all(dir_);
  }
  Json Run(const Json& command) { return Json::parse(driver_->Execute(command.dump())); }
  // The screen point of the active object of that name (UI elements are placed in pixels).
  Json ActivePosition(const char* name) {
    const Json found = Run({{"cmd", "find"}, {"name", name}});
    for (const Json& o : found["objects"])
      if (o["active"] == true) return o["position"];
    return nullptr;
  }
  Json Player() { return Run({{"cmd", "state"}})["player"]; }
  void Touch(int id, const char* phase, double x, double y) {
    ASSERT_EQ(Run({{"cmd", "touch"}, {"id", id}, {"phase", phase}, {"x", x}, {"y", y}})["ok"],
              true);
  }
  static double Distance(const Json& a, const Json& b) {
    const double dx = a[0].get<double>() - b[0].get<double>(),
                 dz = a[2].get<double>() - b[2].get<double>();
    return std::sqrt(dx * dx + dz * dz);
  }

  std::filesystem::path dir_;
  EngineHost engine_;
  std::unique_ptr<automation::Driver> driver_;
};

TEST_F(MatchScenario, APadTouchWalksThePlayerAndReleasingKeepsHimWalkingForAWhile) {
  const Json pad = ActivePosition("Analog Pad");
  ASSERT_TRUE(pad.is_array());
  const double x = pad[0].get<double>(), y = pad[1].get<double>();
  const Json start = Player()["position"];
  Touch(0, "began", x, y + 40);
  for (int i = 0; i < 40; ++i) {
    Run({{"cmd", "step"}});
    Touch(0, "stationary", x, y + 40);
  }
  const Json held = Player()["position"];
  EXPECT_GT(Distance(start, held), 1.0) << "the pad walks the player";
  Touch(0, "ended", x, y + 40);
  Run({{"cmd", "step"}, {"frames", 30}});
  const Json afterHalfSecond = Player()["position"];
  EXPECT_GT(Distance(held, afterHalfSecond), 0.5) << "the preservation window keeps him walking";
}

TEST_F(MatchScenario, ATapOnTheSceneryFiresOneShotThatMisses) {
  const Json frame = ActivePosition("Aiming");
  ASSERT_TRUE(frame.is_array());
  const auto before = Run({{"cmd", "events"}})["events"].size();
  const int clip = Player()["clip"].get<int>();
  // The upper part of the aiming frame shows only floor and walls at the start of a match.
  const double x = frame[0].get<double>() - 150, y = frame[1].get<double>() + 200;
  Touch(1, "began", x, y);
  Run({{"cmd", "step"}});
  Touch(1, "ended", x, y);
  Run({{"cmd", "step"}, {"frames", 30}});
  const Json events = Run({{"cmd", "events"}})["events"];
  int misses = 0;
  for (std::size_t i = before; i < events.size(); ++i) {
    if (events[i]["name"] != "semiAutoShotMiss") continue;
    ++misses;
    const Json& data = events[i]["data"];
    EXPECT_EQ(data["critical"], "False");
    EXPECT_EQ(data["pixelTgt"], "NONE");
    EXPECT_TRUE(data.contains("coordinates") && data.contains("tgtCoordinates") &&
                data.contains("pixelHit"));
  }
  EXPECT_EQ(misses, 1);
  EXPECT_EQ(Player()["clip"].get<int>(), clip - 1) << "one shot left the rifle";
}

}  // namespace
}  // namespace lc
