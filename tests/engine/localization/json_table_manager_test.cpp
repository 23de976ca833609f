/*
 * Exercises a component that loads key and value items from a JSON file in the content folder and
 * answers lookups from them. Every test gets its own temporary content folder and world, makes
 * managers through a helper, and checks the returned text, the log lines or both. Lookups go
 * through a manager or through the static Lookup, which must also work while no manager exists.
 * The last tests cover the single shared instance across a scene unload and the strings file in
 * the source tree.
 */
#include "engine/localization/json_table_manager.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/localization/register_localization.h"
#include "localization_test_support.h"

namespace lc {
namespace {

using testing::LogWatch;
using testing::TempFolder;

class JsonTableManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLocalizationComponents();
    data::Content::Current().SetRoot(content_.path());
    scene_ = &world_.CreateScene("Menu");
  }
  // The content root is process-wide and would otherwise go on naming this test's temporary
  // folder.
  void TearDown() override { data::Content::Current().SetRoot({}); }

  // The world owns the new component; the reference is good only while its object lives.
  JsonTableManager& MakeManager(const char* name = "Localization") {
    return world_.CreateObject(name, scene_).AddComponent<JsonTableManager>();
  }

  // Declared before the world, so it is destroyed after it.
  TempFolder content_;
  World world_;
  Scene* scene_ = nullptr;
};

TEST_F(JsonTableManagerTest, EveryKeyIsNotFoundBeforeATableIsLoaded) {
  EXPECT_EQ(JsonTableManager::Lookup("title"), "Localized text not found");  // no manager at all
  JsonTableManager& manager = MakeManager();
  EXPECT_EQ(manager.GetValue("title"), "Localized text not found");
  EXPECT_EQ(JsonTableManager::Lookup("title"), "Localized text not found");
}

TEST_F(JsonTableManagerTest, LoadReadsItemsAndSkipsBrokenOnes) {
  content_.Write("Localization/strings.json", R"({
    "items": [
      {"key": "title", "value": "LAST CALL"},
      {"key": "quote", "value": "say \"hi\", then go"},
      {"key": "number", "value": 3},
      "not an item",
      {"value": "no key"}
    ]
  })");
  JsonTableManager& manager = MakeManager();
  // Created just before the load, so that it watches that load's messages.
  LogWatch log;
  manager.Load("Localization/strings.json");
  // Items count from 0: 0 and 1 load, which makes two entries, while 2 has a number as its value,
  // 3 is a bare string and 4 has no key.
  EXPECT_TRUE(log.Saw("Data loaded, dictionary contains: 2 entries"));
  EXPECT_TRUE(log.Saw("Localization/strings.json: items[2]"));
  EXPECT_TRUE(log.Saw("Localization/strings.json: items[3]"));
  EXPECT_TRUE(log.Saw("Localization/strings.json: items[4]"));
  EXPECT_EQ(manager.GetValue("title"), "LAST CALL");
  EXPECT_EQ(JsonTableManager::Lookup("quote"), "say \"hi\", then go");
  EXPECT_EQ(manager.GetValue("number"), "Localized text not found");
}

TEST_F(JsonTableManagerTest, FailedLoadsAreLoggedAndKeepTheTableThatWasThere) {
  content_.Write("good.json", R"({"items": [{"key": "a", "value": "A"}]})");
  // The doubled comma stands on the third line of the text, hence the ":3:" expected below.
  content_.Write("broken.json", "{\n  \"items\": [\n    {\"key\": \"a\",, }\n  ]\n}");
  // Gives key "a" another value, so reading this shape by mistake would show up as "B".
  content_.Write("shape.json", R"([{"key": "a", "value": "B"}])");
  JsonTableManager& manager = MakeManager();
  manager.Load("good.json");

  struct Case {
    const char* file;
    const char* logged;
  };
  const Case cases[] = {
      {"missing.json", "Cannot find file!"},
      {"../outside.json", "Cannot find file!"},
      {"", "Cannot find file!"},
      {"Localization", "Cannot find file!"},  // a folder
      {"broken.json", "broken.json:3:"},
      {"shape.json", "shape.json: expected an object with an \"items\" array"},
  };
  for (const Case& c : cases) {
    // A fresh watch for each case, so a line logged by one file cannot satisfy the check for
    // another.
    LogWatch log;
    manager.Load(c.file);
    EXPECT_TRUE(log.Saw(c.logged)) << c.file;
    EXPECT_FALSE(log.Saw("Data loaded")) << c.file;
    // The value from good.json must survive every failure, so a load may not clear the table
    // before it knows the new file is usable.
    EXPECT_EQ(manager.GetValue("a"), "A") << c.file;
  }
}

TEST_F(JsonTableManagerTest, FirstInstanceSurvivesSceneLoadsAndLaterOnesRemoveThemselves) {
  JsonTableManager& first = MakeManager("First");
  GameObject& secondObject = world_.CreateObject("Second", scene_);
  secondObject.AddComponent<JsonTableManager>();
  // The surplus manager's whole object is gone after this step, not only its component.
  world_.Step(1.0f / 60.0f);

  EXPECT_EQ(JsonTableManager::Instance(), &first);
  EXPECT_EQ(world_.Find("Second"), nullptr);
  ASSERT_NE(world_.Find("First"), nullptr);
  // The first manager no longer belongs to the Menu scene but to a persistent one, which is why
  // the unload below leaves it alone.
  EXPECT_TRUE(first.gameObject().scene()->persistent());

  world_.UnloadScene(*scene_);  // the next scene replaces this one
  EXPECT_EQ(JsonTableManager::Instance(), &first);
}

TEST_F(JsonTableManagerTest, ShippedStringsLoad) {
  // Replaces the temporary root from SetUp; TearDown clears it again.
  data::Content::Current().SetRoot(std::filesystem::path(LC_SOURCE_DIR) / "content");
  JsonTableManager& manager = MakeManager();
  LogWatch log;
  manager.Load("Localization/strings.json");
  EXPECT_GT(manager.size(), 0u);
  // The count is taken from the manager, so strings can be added to the file without touching this
  // test.
  EXPECT_TRUE(log.Saw("Data loaded, dictionary contains: " + std::to_string(manager.size())));
  // A skipped item is logged with its "items[n]" position, so any such line means a broken entry
  // in the shipped file.
  for (const std::string& line : log.Lines())
    EXPECT_EQ(line.find("items["), std::string::npos) << line;
}

}  // namespace
}  // namespace lc
