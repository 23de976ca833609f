#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sstream>

#include "engine/automation/driver.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/project_file.h"
#include "engine/data/scene_manager.h"
#include "engine/store/save_services.h"
#include "probe.h"

namespace lc::test {
namespace {

using Json = nlohmann::json;

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbe();
    const auto fixtures = std::filesystem::path(LC_FIXTURES_DIR) / "data";
    data::Content::Current().SetRoot(fixtures);
    // Back to defaults before loading, so that no value set by an earlier test survives in the
    // shared settings.
    ProjectSettings::Current() = ProjectSettings();
    std::string error;
    ASSERT_TRUE(
        data::LoadProjectFile(fixtures / "project.json", ProjectSettings::Current(), error));
    dir = std::filesystem::temp_directory_path() /
          ("lc-driver-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left a folder of the same name, and its saved preferences
    // would be read here.
    std::filesystem::remove_all(dir);
    save = store::SaveServices::Open(dir, error);
    ASSERT_TRUE(save) << error;
    world = std::make_unique<World>();
    scenes = std::make_unique<data::SceneManager>(*world);
    // The driver advances the world through this callback, with a fixed step of 1/60 s, so times
    // do not depend on the machine.
    driver = std::make_unique<automation::Driver>(*world, [this] { world->Step(1.0f / 60); });
  }
  void TearDown() override {
    // The driver and the scene manager were built on the world, so they go before it, and the save
    // services close before their folder is deleted. This also runs when an assertion in SetUp has
    // failed; resetting a null pointer does nothing.
    driver.reset();
    scenes.reset();
    world.reset();
    save.reset();
    std::filesystem::remove_all(dir);
  }
  Json Run(const Json& command) { return Json::parse(driver->Execute(command.dump())); }

  std::filesystem::path dir;
  std::unique_ptr<store::SaveServices> save;
  std::unique_ptr<World> world;
  std::unique_ptr<data::SceneManager> scenes;
  std::unique_ptr<automation::Driver> driver;
};

TEST_F(DriverTest, DrivesAScene) {
  EXPECT_EQ(Run({{"cmd", "load_scene"}, {"name", "First"}})["ok"], true);
  Json step = Run({{"cmd", "step"}, {"frames", 6}});
  EXPECT_EQ(step["frame"], 6);
  EXPECT_NEAR(step["time"].get<double>(), 0.1, 1e-6);

  const Json probe = {{"path", "/Manager"}, {"component", "Probe"}};
  Json get = probe;
  get["cmd"] = "get";
  get["field"] = "target";
  EXPECT_EQ(Run(get)["value"], "/Crate/Lid");

  Json set = probe;
  set["cmd"] = "set";
  set["field"] = "speed";
  set["value"] = 4;
  EXPECT_EQ(Run(set)["ok"], true);
  Json call = probe;
  call["cmd"] = "call";
  call["method"] = "Bump";
  EXPECT_EQ(Run(call)["ok"], true);
  get["field"] = "speed";
  EXPECT_EQ(Run(get)["value"], 5.0);
  call["method"] = "SetSpeed";
  call["arg"] = 9.5;
  EXPECT_EQ(Run(call)["ok"], true);
  EXPECT_EQ(Run(get)["value"], 9.5);

  Json found = Run({{"cmd", "find"}, {"tag", "Enemy"}});
  ASSERT_EQ(found["objects"].size(), 1u);
  EXPECT_EQ(found["objects"][0]["path"], "/Guard A");
  EXPECT_EQ(found["objects"][0]["position"], Json::array({5.0, 0.0, 0.0}));
  // Inactive objects are found too, and say so.
  Json lid = Run({{"cmd", "find"}, {"name", "Lid"}});
  ASSERT_EQ(lid["objects"].size(), 1u);
  EXPECT_EQ(lid["objects"][0]["active"], false);
  // By component: every object that carries one, active or not, enabled or not.
  Run({{"cmd", "set"},
       {"path", "/Manager"},
       {"component", "Probe"},
       {"field", "enabled"},
       {"value", false}});
  Json probes = Run({{"cmd", "find"}, {"component", "Probe"}});
  std::vector<std::string> paths;
  for (const Json& o : probes["objects"]) paths.push_back(o["path"]);
  EXPECT_EQ(paths,
            (std::vector<std::string>{"/Manager", "/Crate/Lid", "/Guard A", "/Guard A/Head"}));
  Json unknown = Run({{"cmd", "find"}, {"component", "Nonesuch"}});
  EXPECT_EQ(unknown["ok"], false);
  EXPECT_EQ(unknown["error"], "no component type \"Nonesuch\"");
}

TEST_F(DriverTest, PreferencesAndLog) {
  EXPECT_EQ(Run({{"cmd", "set_pref"}, {"key", "GameMode"}, {"value", 1}})["ok"], true);
  EXPECT_EQ(Run({{"cmd", "get_pref"}, {"key", "GameMode"}})["value"], 1);
  EXPECT_EQ(Run({{"cmd", "set_pref"}, {"key", "localization"}, {"value", "Portuguese"}})["ok"],
            true);
  EXPECT_EQ(Run({{"cmd", "get_pref"}, {"key", "localization"}})["value"], "Portuguese");
  EXPECT_TRUE(Run({{"cmd", "get_pref"}, {"key", "Missing"}})["value"].is_null());

  const std::uint64_t since = log::NextIndex();
  log::Info("driver test marker");
  Json lines = Run({{"cmd", "log"}, {"since", since}})["lines"];
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["text"], "driver test marker");
}

TEST_F(DriverTest, AnswersErrorsWithoutStopping) {
  Run({{"cmd", "load_scene"}, {"name", "First"}});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not json", "one JSON object"},
      {R"({"frames":1})", "\"cmd\""},
      {R"({"cmd":"fly"})", "unknown command"},
      {R"({"cmd":"get","path":"/Nope","component":"Probe","field":"speed"})", "no object"},
      {R"({"cmd":"get","path":"/Manager","component":"Probe","field":"nope"})", "no field"},
      {R"({"cmd":"set","path":"/Manager","component":"Probe","field":"speed","value":"x"})",
       "expected a number"},
      {R"({"cmd":"set","path":"/Manager","component":"Probe","field":"target","value":"/Gone"})",
       "no object"},
      {R"({"cmd":"call","path":"/Manager","component":"Probe","method":"Explode"})",
       "no bindable method"},
      {R"({"cmd":"load_scene","name":"MissingRef"})", "/Nowhere/Else"},
      {R"({"cmd":"step","frames":-1})", "frames"},
      {R"({"cmd":"step","frames":36001})", "from 0 to 36000"},
      {R"({"cmd":"step","frames":1e12})", "from 0 to 36000"},
      {R"({"cmd":"load_scene","name":"../../x"})", "is not a scene name"},
      {R"({"cmd":"load_scene","name":"/tmp/First"})", "is not a scene name"},
      {R"({"cmd":"load_scene","name":"Nope"})", "no scene \"Nope\""},
      {R"({"cmd":"set_pref","key":"k","value":2147483648})", "out of a setting's range"},
      {R"({"cmd":"set_pref","key":"k","value":-2147483649})", "out of a setting's range"},
      {R"({"cmd":"set_pref","key":"k","value":1e39})", "not a finite number"},
      {R"({"cmd":"set_pref","key":"k","value":1e999})", "1e999 is beyond the range of a double"},
      {R"({"cmd":"set","path":"/Manager","component":"Probe","field":"speed","value":1e39})",
       "beyond the range of a float"},
      {"{\"cmd\":\"step\",\"x\":" + std::string(200, '[') + std::string(200, ']') + "}",
       "nested deeper than 128 levels"},
  };
  for (const auto& [line, word] : cases) {
    Json a = Json::parse(driver->Execute(line));
    EXPECT_EQ(a["ok"], false) << line;
    EXPECT_NE(a["error"].get<std::string>().find(word), std::string::npos)
        << line << " -> " << a.dump();
  }
  EXPECT_FALSE(Run({{"cmd", "get_pref"}, {"key", "k"}})["value"].is_number()) << "nothing stored";

  // A line past the limit is answered and skipped; the next one is read as usual.
  std::istringstream in(std::string(automation::Driver::kMaxLineBytes + 10, ' ') +
                        "{\"cmd\":\"step\"}\n{\"cmd\":\"step\"}\n\n{\"cmd\":\"quit\"}\n"
                        "{\"cmd\":\"step\"}\n");
  std::ostringstream out;
  EXPECT_EQ(driver->Run(in, out), 0);
  const std::string answers = out.str();
  EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'), 3);  // stopped at quit
  EXPECT_EQ(answers.rfind("{\"error\":\"a command line is at most", 0), 0u) << answers;
}

TEST_F(DriverTest, ASettingThatDidNotReachTheDiskIsAnError) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Json a = Run({{"cmd", "set_pref"}, {"key", "GameMode"}, {"value", 2}});
  EXPECT_EQ(a["ok"], false);
  EXPECT_NE(a["error"].get<std::string>().find("the setting was not saved: the save file"),
            std::string::npos)
      << a.dump();
  EXPECT_NE(a["error"].get<std::string>().find("is locked by another program"), std::string::npos)
      << a.dump();
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Run({{"cmd", "set_pref"}, {"key", "GameMode"}, {"value", 2}})["ok"], true);
}

}  // namespace
}  // namespace lc::test
