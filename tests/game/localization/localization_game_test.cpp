/*
 * Checks that on-screen text gets its words from two separate sources: a JSON table looked up by
 * key, and a language service reading CSV. The fixture writes small tables into a temporary folder
 * and points the shared content root at it before a component runs. Labels fill themselves on
 * their first frame, so the tests create objects, step the world and then read the text. The
 * panel's methods are invoked by their reflected names, and they change the text without a further
 * frame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/localization/json_table_manager.h"
#include "engine/localization/localization_service.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/localization/localized_text.h"
#include "game/localization/locolize_test.h"
#include "game/localization/register_localization_game.h"

namespace lc {
namespace {

class LocalizationGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiComponents();
    RegisterLocalizationGameComponents();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run in parallel out of each other's folders.
    content_ = std::filesystem::temp_directory_path() /
               (std::string("lc-game-l10n-") + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content_ / "Localization");
    Write("Localization/English.csv",
          "Key,English\nlocalization1,Hello\nlocalization2,Privet\nlocalization3,Bonjour\n");
    Write("Localization/strings.json", R"({"items": [{"key": "title", "value": "LAST CALL"}]})");
    data::Content::Current().SetRoot(content_);
    world_.CreateScene("Test");
  }
  void TearDown() override {
    // The content root is shared by the whole process, so it must not go on pointing at a deleted
    // folder.
    data::Content::Current().SetRoot({});
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(content_, ec);
  }

  void Write(const char* relative, const char* text) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read at once.
    std::ofstream(content_ / relative, std::ios::binary) << text;
  }
  Text& MakeLocalizedText(const char* key) {
    GameObject& go = world_.CreateObject(key);
    Text& text = go.AddComponent<Text>();
    // The key must be in place before the next Step, when the label looks it up. It also serves as
    // the object's name.
    go.AddComponent<LocalizedText>().key = key;
    return text;
  }
  void Step() { world_.Step(1.0f / 60.0f); }

  std::filesystem::path content_;
  World world_;
};

TEST_F(LocalizationGameTest, LocalizedTextShowsTheJsonTableValueOrNotFound) {
  Text& noManager = MakeLocalizedText("title");
  Step();
  EXPECT_EQ(noManager.text(), "Localized text not found");

  // The manager exists now but has loaded nothing, which must give the same fallback as having no
  // manager.
  JsonTableManager& manager = world_.CreateObject("Tables").AddComponent<JsonTableManager>();
  Text& noTable = MakeLocalizedText("title");
  Step();
  EXPECT_EQ(noTable.text(), "Localized text not found");

  manager.Load("Localization/strings.json");
  Text& found = MakeLocalizedText("title");
  Text& absent = MakeLocalizedText("subtitle");
  Step();
  EXPECT_EQ(found.text(), "LAST CALL");
  EXPECT_EQ(absent.text(), "Localized text not found");
  EXPECT_EQ(noTable.text(), "Localized text not found");  // filled once, on its first frame
}

TEST_F(LocalizationGameTest, TestPanelShowsTheLanguageAndItsButtonsSwitchIt) {
  // The panel is not handed this service, yet its buttons must change the language of this very
  // object.
  LocalizationService service(content_, nullptr);
  service.SetLanguage("English");
  GameObject& panel = world_.CreateObject("Panel");
  Text& status = panel.AddComponent<Text>();
  LocolizeTest& test = panel.AddComponent<LocolizeTest>();
  test.CurrentText = &status;
  Step();
  EXPECT_EQ(status.text(), "Current localization - English");

  struct Case {
    const char* button;
    const char* text;
  };
  // The three words are distinct and stand only in the English table. So the text tells which key
  // a button showed, while service.language() tells which language it chose.
  const Case cases[] = {
      {"Russian", "Current localization Privet"},
      {"French", "Current localization Bonjour"},
      {"English", "Current localization Hello"},
  };
  for (const Case& c : cases) {
    const MethodInfo* method = test.type().FindMethod(c.button);
    ASSERT_NE(method, nullptr) << c.button;
    std::string error;
    ASSERT_TRUE(method->invoke(test, nlohmann::json(), error)) << error;
    EXPECT_EQ(service.language(), c.button);
    EXPECT_EQ(status.text(), c.text);
  }
}

}  // namespace
}  // namespace lc
