#include "engine/localization/localization_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/localization/system_language.h"
#include "engine/store/preferences.h"
#include "engine/store/save_database.h"
#include "localization_test_support.h"

namespace lc {
namespace {

using testing::LogWatch;
using testing::TempFolder;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // The old value is copied before the change, since the pointer from getenv may not survive
  // setenv. A null value unsets the variable. The name is kept as a pointer only, so it must
  // outlive this object, as a literal does.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // Undone newest first, because one name may be set several times. If LC_ALL goes from its
    // original value to unset and then to "pt_BR.UTF-8", the saved values are the original and
    // then unset; going backwards ends on the original.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first, it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first);
      }
    }
  }

 private:
  // An empty optional means the variable was not set, which differs from being set to an empty
  // string.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class LocalizationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_.Write("Localization/English.csv",
                   "Key,English\n"
                   "labelEnabled,ON\n"
                   "labelLockedLevel,LOCKED\n"
                   "localization1,Hello\n");
    // Portuguese lacks labelLockedLevel on purpose.
    content_.Write("Localization/Portuguese.csv",
                   "Key,Portuguese\n"
                   "labelEnabled,LIGADO\n"
                   "localization1,Olá\n");
    // The system language must not leak into the tests.
    env_.Set("LC_ALL", "C");
  }

  // Each call opens the same folder, so closing one database and opening another acts as a
  // restart.
  std::unique_ptr<store::SaveDatabase> OpenSave() {
    auto result = store::SaveDatabase::Open(save_.path());
    EXPECT_TRUE(result) << result.error;
    return std::move(result.database);
  }

  TempFolder content_;
  TempFolder save_;
  ScopedEnv env_;
};

TEST_F(LocalizationServiceTest, LookupsAndTheirFallbacks) {
  LocalizationService service(content_.path(), nullptr);
  // Constructing a service also makes it the current one.
  EXPECT_EQ(&LocalizationService::Current(), &service);
  struct Case {
    const char* key;
    const char* language;
    const char* text;
  };
  // An empty key or language gives [EMPTY] before any table matters. The fallback to English works
  // per table, not per key: French has no table and reads English, but Portuguese has one, so its
  // missing labelLockedLevel is an error although English holds that key.
  const Case cases[] = {
      {"", "English", "[EMPTY]"},
      {"labelEnabled", "", "[EMPTY]"},
      {"", "", "[EMPTY]"},
      {"labelX", "English", "[ERROR KEY labelX]"},
      {"labelEnabled", "English", "ON"},
      {"labelEnabled", "Portuguese", "LIGADO"},
      {"labelLockedLevel", "Portuguese", "[ERROR KEY labelLockedLevel]"},
      {"labelEnabled", "French", "ON"},      // no table: English
      {"labelEnabled", "../English", "ON"},  // not a language name: English, no file outside
  };
  for (const Case& c : cases)
    EXPECT_EQ(service.GetText(c.key, c.language), c.text) << c.key << " / " << c.language;
}

// The screens' lookup reads the current language while a service runs, and shows the key itself
// (not an error text) when none does.
TEST_F(LocalizationServiceTest, TextOrKeyFollowsTheCurrentServiceAndFallsBackToTheKey) {
  EXPECT_EQ(LocalizedTextOrKey("labelEnabled"), "labelEnabled");
  {
    LocalizationService service(content_.path(), nullptr);
    service.SetLanguage("Portuguese");
    EXPECT_EQ(LocalizedTextOrKey("labelEnabled"), "LIGADO");
    EXPECT_EQ(LocalizedTextOrKey("labelX"), "[ERROR KEY labelX]");
  }
  EXPECT_EQ(LocalizedTextOrKey("labelEnabled"), "labelEnabled");
}

TEST_F(LocalizationServiceTest, SwitchingLanguageChangesLaterLookupsAndTellsListeners) {
  LocalizationService service(content_.path(), nullptr);
  ASSERT_EQ(service.language(), "English");
  int told = 0;
  std::string seen;
  // The listener stays registered until this handle is reset or destroyed.
  LanguageSubscription sub = service.OnLanguageChanged([&] {
    ++told;
    seen = service.GetText("labelEnabled");
  });

  service.SetLanguage("Portuguese");
  EXPECT_EQ(told, 1);
  EXPECT_EQ(seen, "LIGADO");  // listeners read the new table
  EXPECT_EQ(service.GetText("localization1"), "Olá");
  EXPECT_EQ(service.GetText("labelLockedLevel"), "[ERROR KEY labelLockedLevel]");

  service.SetLanguage("French");
  // The requested name is kept even without a table for it; tableLanguage tells which table really
  // answers.
  EXPECT_EQ(service.language(), "French");
  EXPECT_EQ(service.tableLanguage(), "English");
  EXPECT_EQ(service.GetText("localization1"), "Hello");

  sub.Reset();
  service.SetLanguage("English");
  // Portuguese and French were counted; the switch after Reset was not.
  EXPECT_EQ(told, 2);
}

TEST_F(LocalizationServiceTest, ListenersMayUnsubscribeOrSubscribeWhileBeingTold) {
  LocalizationService service(content_.path(), nullptr);
  std::vector<int> calls;
  // Both handles are declared before the first listener because its callback captures them by
  // reference.
  LanguageSubscription second;
  LanguageSubscription late;
  LanguageSubscription first = service.OnLanguageChanged([&] {
    calls.push_back(1);
    second.Reset();  // drops a listener not yet told
    // Without the check for an active handle, the second change would subscribe again.
    if (!late.active()) late = service.OnLanguageChanged([&] { calls.push_back(3); });
  });
  second = service.OnLanguageChanged([&] { calls.push_back(2); });

  service.SetLanguage("Portuguese");
  // In the first change, listener 1 drops 2 before its turn and adds 3, which is not called yet.
  // The second change calls 1 and then 3.
  EXPECT_EQ(calls, (std::vector<int>{1}));  // the new one is told from the next change on
  service.SetLanguage("English");
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST_F(LocalizationServiceTest, SubscriptionOutlivingTheServiceIsHarmless) {
  LanguageSubscription sub;
  {
    LocalizationService service(content_.path(), nullptr);
    sub = service.OnLanguageChanged([] {});
    EXPECT_TRUE(sub.active());
  }
  // The service's end deactivates the handle, so the Reset below must not reach into the destroyed
  // service.
  EXPECT_FALSE(sub.active());
  EXPECT_EQ(LocalizationService::CurrentOrNull(), nullptr);
  sub.Reset();
}

TEST_F(LocalizationServiceTest, LanguageIsRememberedAndRestored) {
  {
    // Service, preferences and database are destroyed in that order at the end of this block, each
    // before the one it was built on, and the database is closed before it is opened again.
    auto db = OpenSave();
    store::Preferences prefs(*db);
    LocalizationService service(content_.path(), &prefs);
    EXPECT_FALSE(prefs.HasKey(LocalizationService::kPreferenceKey));  // reading stores nothing
    service.SetLanguage("Portuguese");
    EXPECT_EQ(prefs.GetString("localization"), "Portuguese");
  }
  auto db = OpenSave();  // a new run
  store::Preferences prefs(*db);
  LocalizationService service(content_.path(), &prefs);
  // The pinned locale would give English, so Portuguese can only come from the stored preference.
  EXPECT_EQ(service.language(), "Portuguese");
  EXPECT_EQ(service.GetText("labelEnabled"), "LIGADO");
}

TEST_F(LocalizationServiceTest, UnsafeOrEmptyLanguageNamesAreRefused) {
  auto db = OpenSave();
  store::Preferences prefs(*db);
  // Written straight to the preferences, since SetLanguage would refuse such a name.
  prefs.SetString("localization", "../../etc/passwd");
  // A Portuguese locale makes the fallback to the system language distinguishable from the plain
  // English default.
  env_.Set("LC_ALL", "pt_BR.UTF-8");
  LogWatch log;
  LocalizationService service(content_.path(), &prefs);
  EXPECT_EQ(service.language(), "Portuguese");  // the system language instead
  EXPECT_TRUE(log.Saw("not a language name"));

  for (const char* bad : {"", "Portu/guese", "English.csv", "..", "Eng\nlish"}) {
    service.SetLanguage(bad);
    EXPECT_EQ(service.language(), "Portuguese") << bad;
  }
  // Neither the fallback at construction nor the refused calls overwrite the stored value.
  EXPECT_EQ(prefs.GetString("localization"), "../../etc/passwd");  // nothing was stored
}

TEST_F(LocalizationServiceTest, BrokenRowIsLoggedWithFileAndLineAndLaterRowsLoad) {
  content_.Write("Localization/English.csv",
                 "Key,English\n"
                 "labelA,A\n"
                 "labelBroken,\"no end\n"
                 "labelC,\"C, with comma\"\n");
  LogWatch log;
  LocalizationService service(content_.path(), nullptr);
  EXPECT_TRUE(log.Saw("Localization/English.csv:3: unterminated quote"));
  EXPECT_EQ(service.GetText("labelA"), "A");
  EXPECT_EQ(service.GetText("labelC"), "C, with comma");
  EXPECT_EQ(service.GetText("labelBroken"), "[ERROR KEY labelBroken]");
}

TEST_F(LocalizationServiceTest, MissingEnglishTableMakesEveryKeyMissing) {
  std::filesystem::remove(content_.path() / "Localization/English.csv");
  LogWatch log;
  LocalizationService service(content_.path(), nullptr);
  EXPECT_TRUE(log.Saw("Localization/English.csv: not found"));
  EXPECT_EQ(service.GetText("labelEnabled"), "[ERROR KEY labelEnabled]");
  // Another language's table loads without the English one.
  EXPECT_EQ(service.GetText("labelEnabled", "Portuguese"), "LIGADO");
}

TEST(SystemLanguageTest, LocaleNamesMapToTableNames) {
  // Either separator works, case does not matter, and the region, encoding and modifier are
  // ignored. An unknown language code gives English, just like "C" and an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"pt_BR.UTF-8", "Portuguese"},
      {"pt-BR", "Portuguese"},
      {"en_GB.UTF-8", "English"},
      {"fr_FR@euro", "French"},
      {"RU", "Russian"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"C", "English"},
      {"C.UTF-8", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"xx_YY", "English"},
  };
  for (const auto& [locale, language] : cases)
    EXPECT_EQ(localization::LanguageFromLocale(locale), language) << locale;
}

TEST(SystemLanguageTest, LcAllThenLcMessagesThenLang) {
  ScopedEnv env;
  // All three are cleared first, so the machine's own locale cannot decide the result. Each
  // variable set after that outranks those set before it.
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", nullptr);
  EXPECT_EQ(localization::SystemLanguage(), "English");
  env.Set("LANG", "de_DE.UTF-8");
  EXPECT_EQ(localization::SystemLanguage(), "German");
  env.Set("LC_MESSAGES", "es_ES.UTF-8");
  EXPECT_EQ(localization::SystemLanguage(), "Spanish");
  env.Set("LC_ALL", "pt_BR.UTF-8");
  EXPECT_EQ(localization::SystemLanguage(), "Portuguese");
  env.Set("LC_ALL", "");  // empty counts as unset
  // LC_MESSAGES still holds the Spanish locale, so it is next in line, ahead of the German LANG.
  EXPECT_EQ(localization::SystemLanguage(), "Spanish");
}

}  // namespace
}  // namespace lc
