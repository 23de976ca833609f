/*
 * Checks how the shared GameMode object turns the stored mode, the stored difficulty and the
 * tutorial flag into its texts and numbers. The fixture writes a small label table in which each
 * text names its own key, so a wrong label shows up as the wrong key. A test stores its
 * preferences first and then calls Rebuilt, because the fields change only when the object is
 * created or refilled. Two parameter tables cover the ordinary selections; single tests cover the
 * tutorial, values out of range, a closed save database and the lifetime of the instance.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/localization/localization_service.h"
#include "game/core/game_mode.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {
namespace {

using Text = std::optional<std::string>;

// The label file holds just these keys, so a test that expects another label needs its key added
// here.
const char* const kLabelKeys[] = {
    "labelGameModeSurvival",
    "labelGameModeKillAll",
    "labelLoadingTutorialMode",
    "labelGameModeSurvivalObjective",
    "labelGameModeKillAllObjective",
    "labelLoadingObjectiveTutorial",
    "labelVictoryTitle",
    "labelGameOverTitle",
    "labelDefaultWinSubmessage",
    "labelGameOverMessage",
    "labelUsingWeapon",
    "labelTutorial",
    "labelDifficultyEasy",
    "labelDifficultyNormal",
    "labelDifficultyHard",
};

// Every label reads "T:<key>", so a text shows which key it came from.
std::string T(std::string_view key) {
  return "T:" + std::string(key);
}

class GameModeTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    const auto root = dir() / "content";
    std::filesystem::create_directories(root / "Localization");
    std::ofstream csv(root / "Localization" / "English.csv");
    csv << "Key,English\n";
    // Neither the keys nor their texts contain a comma, so the rows need no quoting.
    for (const char* key : kLabelKeys) csv << key << "," << T(key) << "\n";
    // Closing flushes the rows to disk; the service created next is pointed at this folder.
    csv.close();
    localization_ = std::make_unique<LocalizationService>(root, &prefs());
    localization_->SetLanguage("English");
  }
  void TearDown() override {
    // The service was given a pointer to the preferences, so it is destroyed before the base class
    // tears down.
    localization_.reset();
    GameWorldTest::TearDown();
  }
  // Sets the flag before the refill, which reads it. The same object comes back each time as long
  // as it is not destroyed, so a reference kept from an earlier call shows the new values.
  GameMode& Rebuilt(bool tutorial = false) {
    GameMode& mode = GameMode::Instance();
    mode.isTutorial = tutorial;
    mode.updateGameModeInfo();
    return mode;
  }

 private:
  std::unique_ptr<LocalizationService> localization_;
};

// One stored selection and the values it must produce. A negative stored value means that the key
// is not written at all, which differs from storing -1.
struct SelectionCase {
  int storedMode;  // -1: key absent
  int storedDifficulty;
  GameModes mode;
  GameDifficulty difficulty;
  const char* difficultyKey;
  float startEnemyCount;
  int startPlayerLevel;
  // This is -1 in the ALL_NIGHT rows and a positive number in the CLEAN_HOUSE rows.
  int enemyCount;
  // Checked against two flags, the one for enemy presence and the one for player level, which
  // agree in every row.
  bool growing;
};

// GoogleTest finds this function by argument type and uses it to describe a failing case; without
// it the struct would be printed as raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* os) {
  *os << "stored mode " << c.storedMode << ", difficulty " << c.storedDifficulty;
}

// The parameter interface is added to the existing fixture, so each row also gets the label file
// and fresh preferences.
class GameModeSelection : public GameModeTest,
                          public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(GameModeSelection, NumbersAndDifficultyFollowTheStoredSelection) {
  const SelectionCase& c = GetParam();
  if (c.storedMode >= 0) prefs().SetInt("GameMode", c.storedMode);
  if (c.storedDifficulty >= 0) prefs().SetInt("GameDifficulty", c.storedDifficulty);
  const GameMode& m = Rebuilt();
  EXPECT_EQ(m.modeValue, c.mode);
  EXPECT_EQ(m.modeDifficulty, c.difficulty);
  EXPECT_EQ(m.difficultyName, Text(T(c.difficultyKey)));
  EXPECT_EQ(m.startEnemyCount, c.startEnemyCount);
  EXPECT_EQ(m.startPlayerLevel, c.startPlayerLevel);
  EXPECT_EQ(m.enemyCount, c.enemyCount);
  EXPECT_EQ(m.increasingEnemyPresence, c.growing);
  EXPECT_EQ(m.increasingPlayerLevel, c.growing);
}

using GM = GameModes;
using GD = GameDifficulty;
// The first row stores nothing and must give ALL_NIGHT on EASY: 3 enemies and level 10. Each step
// in difficulty adds 1 to the enemy count at the start and 30 to the level in both modes, so
// CLEAN_HOUSE goes 5, 6, 7 and 30, 60, 90.
INSTANTIATE_TEST_SUITE_P(
    Table, GameModeSelection,
    ::testing::Values(
        SelectionCase{-1, -1, GM::ALL_NIGHT, GD::EASY, "labelDifficultyEasy", 3, 10, -1, true},
        SelectionCase{0, 1, GM::ALL_NIGHT, GD::NORMAL, "labelDifficultyNormal", 4, 40, -1, true},
        SelectionCase{0, 2, GM::ALL_NIGHT, GD::HARD, "labelDifficultyHard", 5, 70, -1, true},
        SelectionCase{1, 0, GM::CLEAN_HOUSE, GD::EASY, "labelDifficultyEasy", 5, 30, 50, false},
        SelectionCase{1, 1, GM::CLEAN_HOUSE, GD::NORMAL, "labelDifficultyNormal", 6, 60, 75, false},
        SelectionCase{1, 2, GM::CLEAN_HOUSE, GD::HARD, "labelDifficultyHard", 7, 90, 100, false}),
    [](const auto& info) {
      const SelectionCase& c = info.param;
      // Test names may not contain a minus sign, so the row with -1 needs a name of its own.
      if (c.storedMode < 0) return std::string("NothingStored");
      return "Mode" + std::to_string(c.storedMode) + "Difficulty" +
             std::to_string(c.storedDifficulty);
    });

// The texts are optional because a mode can have no text at all, which is not the same as an empty
// one.
struct TextsCase {
  bool tutorial;
  int storedMode;
  GameModes mode;
  Text name, objective, win, lose, winSub, loseSub, weapon;
};

void PrintTo(const TextsCase& c, std::ostream* os) {
  *os << (c.tutorial ? "tutorial, " : "") << "stored mode " << c.storedMode;
}

class GameModeTexts : public GameModeTest, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(GameModeTexts, EachModeHasItsTextsAndNoneWhereItHasNoText) {
  const TextsCase& c = GetParam();
  // The mode is stored for the tutorial row too, so that row shows the flag overruling a real
  // selection.
  prefs().SetInt("GameMode", c.storedMode);
  const GameMode& m = Rebuilt(c.tutorial);
  EXPECT_EQ(m.modeValue, c.mode);
  EXPECT_EQ(m.modeName, c.name);
  EXPECT_EQ(m.modeObjective, c.objective);
  EXPECT_EQ(m.modeWinMessage, c.win);
  EXPECT_EQ(m.modeLoseMessage, c.lose);
  EXPECT_EQ(m.modeWinSubmessage, c.winSub);
  EXPECT_EQ(m.modeLoseSubmessage, c.loseSub);
  EXPECT_EQ(m.weaponUsingString, c.weapon);
}

// An optional without a value equals only another one without a value, so an empty string in the
// field would fail the comparison.
const Text kNone;
INSTANTIATE_TEST_SUITE_P(
    Table, GameModeTexts,
    ::testing::Values(TextsCase{false, 0, GM::ALL_NIGHT, T("labelGameModeSurvival"),
                                T("labelGameModeSurvivalObjective"), kNone, T("labelGameOverTitle"),
                                kNone, T("labelGameOverMessage"), T("labelUsingWeapon")},
                      TextsCase{false, 1, GM::CLEAN_HOUSE, T("labelGameModeKillAll"),
                                T("labelGameModeKillAllObjective"), T("labelVictoryTitle"),
                                T("labelGameOverTitle"), T("labelDefaultWinSubmessage"),
                                T("labelGameOverMessage"), T("labelUsingWeapon")},
                      // The tutorial flag wins over the stored mode.
                      TextsCase{true, 1, GM::TUTORIAL, T("labelLoadingTutorialMode"),
                                T("labelLoadingObjectiveTutorial"), kNone, kNone, kNone, kNone,
                                kNone}),
    [](const auto& info) {
      // The name comes from the mode alone, so each row needs a different mode to keep the test
      // names unique.
      return std::string(EnumNames<GameModes>::names[static_cast<int>(info.param.mode)]);
    });

TEST_F(GameModeTest, TutorialIgnoresDifficultyAndNamesTheTutorialScene) {
  prefs().SetInt("GameMode", 1);
  // With mode 1 and difficulty 2 the ordinary table would give 7 enemies, level 90 and a count of
  // 100, so the ones expected below can come only from the tutorial.
  prefs().SetInt("GameDifficulty", 2);
  GameMode& m = Rebuilt(true);
  EXPECT_EQ(m.modeValue, GameModes::TUTORIAL);
  EXPECT_EQ(m.difficultyName, Text(""));  // the empty text, not none
  EXPECT_EQ(m.startEnemyCount, 1.0f);
  EXPECT_EQ(m.startPlayerLevel, 1);
  EXPECT_EQ(m.enemyCount, 1);
  EXPECT_EQ(m.currentGameSceneName, Text(T("labelTutorial")));

  // Leaving the tutorial: the real modes leave the scene name alone.
  m.currentGameSceneName = "Nightclub";
  // m refers to the same instance, so the checks below see this refill without fetching it again.
  Rebuilt(false);
  EXPECT_EQ(m.modeValue, GameModes::CLEAN_HOUSE);
  EXPECT_EQ(m.currentGameSceneName, Text("Nightclub"));
}

TEST_F(GameModeTest, OutOfRangeStoredValuesKeepWhatTheyCannotReplace) {
  prefs().SetInt("GameDifficulty", 1);
  // This fills in the values that must survive below: 4 enemies, level 40 and a count of -1. No
  // mode is stored yet, so the default, ALL_NIGHT, applies.
  Rebuilt();  // survival, normal

  // A difficulty past the table: survival texts are set, the rest stays from the last rebuild.
  prefs().SetInt("GameMode", 0);
  prefs().SetInt("GameDifficulty", 5);
  GameMode& m = Rebuilt();
  // The stored number is kept as it is, neither clamped nor replaced, so the enum can hold a value
  // that has no name.
  EXPECT_EQ(m.modeDifficulty, static_cast<GameDifficulty>(5));
  EXPECT_EQ(m.modeName, Text(T("labelGameModeSurvival")));
  EXPECT_EQ(m.difficultyName, Text(T("labelDifficultyNormal")));
  EXPECT_EQ(m.startEnemyCount, 4.0f);
  EXPECT_EQ(m.startPlayerLevel, 40);
  EXPECT_EQ(m.enemyCount, -1);

  // A mode past the table changes nothing but mode and difficulty.
  prefs().SetInt("GameMode", 7);
  prefs().SetInt("GameDifficulty", 2);
  Rebuilt();
  EXPECT_EQ(m.modeValue, static_cast<GameModes>(7));
  EXPECT_EQ(m.modeDifficulty, GameDifficulty::HARD);
  EXPECT_EQ(m.modeName, Text(T("labelGameModeSurvival")));
  // Difficulty 2 is valid, yet the level stays at 40 instead of becoming 70 or 90: the numbers are
  // filled in only for a known mode.
  EXPECT_EQ(m.startPlayerLevel, 40);
  EXPECT_TRUE(m.increasingPlayerLevel);
}

TEST_F(GameModeTest, WithoutASaveDatabaseTheDefaultsApply) {
  prefs().SetInt("GameMode", 1);
  // Mode 1 was stored before the saves are closed. If it could still be read, the result would be
  // CLEAN_HOUSE and level 30 instead of ALL_NIGHT and level 10.
  CloseSaves();
  const GameMode& m = Rebuilt();
  EXPECT_EQ(m.modeValue, GameModes::ALL_NIGHT);
  EXPECT_EQ(m.startPlayerLevel, 10);
}

TEST_F(GameModeTest, InstanceIsMadeOnceFilledAndSurvivesSceneLoads) {
  world().CreateScene("Level", 0);
  prefs().SetInt("GameMode", 1);
  // The index is taken before the first request, so only log lines written from here on are
  // counted.
  const std::uint64_t since = log::NextIndex();
  GameMode& first = GameMode::Instance();
  GameMode& second = GameMode::Instance();
  EXPECT_EQ(&first, &second);
  int made = 0;
  for (const log::Line& line : log::Since(since))
    made += line.text.find("creating another instance") != std::string::npos;
  // Two requests but one creation line: the second call found the first object.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(first.gameObject().name(), "GameMode");
  EXPECT_TRUE(first.gameObject().scene()->persistent());
  // Filled at creation, before its first frame.
  EXPECT_EQ(first.modeValue, GameModes::CLEAN_HOUSE);
  // 50 is the CLEAN_HOUSE count on EASY, which applies because no difficulty is stored. Rebuilt is
  // not called here, so creation itself must have read the preferences.
  EXPECT_EQ(first.enemyCount, 50);

  // A destroyed instance counts as absent: the next request makes another.
  world().DestroyImmediate(first.gameObject());
  // first and second dangle from here on. The new address is not compared with the old one, since
  // the memory may be reused.
  GameMode& third = GameMode::Instance();
  EXPECT_TRUE(third.gameObject().activeInHierarchy());
  EXPECT_EQ(world().FindObjectOfType<GameMode>(), &third);
}

TEST_F(GameModeTest, AnInstanceAlreadyInTheSceneIsUsedWithoutALogLine) {
  world().CreateScene("Menu", 1);
  GameObject& holder = world().CreateObject("Selection");
  GameMode& placed = holder.AddComponent<GameMode>();
  // Taken after the component is added, so only what Instance itself logs can fail the check.
  const std::uint64_t since = log::NextIndex();
  EXPECT_EQ(&GameMode::Instance(), &placed);
  for (const log::Line& line : log::Since(since))
    EXPECT_EQ(line.text.find("creating another instance"), std::string::npos);
  // An instance placed by hand stays in its own scene, unlike one that Instance creates, which
  // goes to the persistent scene.
  EXPECT_FALSE(holder.scene()->persistent());
}

}  // namespace
}  // namespace lc::test
