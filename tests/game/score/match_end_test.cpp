// The match end: the kill-all win declared by the spawner, and the player's death.
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/game/score/match_test_level.h"

namespace lc::test {
namespace {

using Json = nlohmann::json;

TEST_F(MatchTest, KillAllOnEasyIsWonOnceAfterTheFiftiethKill) {
  BuildLevel(/*CLEAN_HOUSE*/ 1, /*EASY*/ 0);
  std::vector<CharacterMotor*> enemies;
  for (int i = 0; i < 50; ++i)
    enemies.push_back(&MakeEnemy("Enemy " + std::to_string(i), Vec3(2.0f * i - 50, 0, 12)));
  Step();
  EXPECT_EQ(enemiesLeft_->count->text(), "50");

  // Each kill scores as the gun scores it: a Bodyguard Sergeant with killReward 100 gives 742.
  for (int i = 0; i < 49; ++i) {
    Kill(*enemies[i], *player_);
    score_->AddKillScore(&enemies[i]->gameObject(), 100, false, 1);
    Step();
  }
  EXPECT_FALSE(end_->finished());
  EXPECT_FALSE(Panel().activeSelf());
  EXPECT_EQ(enemiesLeft_->count->text(), "1");

  Kill(*enemies[49], *player_);
  score_->AddKillScore(&enemies[49]->gameObject(), 100, false, 1);
  Step();
  ASSERT_TRUE(end_->finished());
  EXPECT_EQ(enemiesLeft_->count->text(), "1");  // the 50th decrease leaves 1
  EXPECT_TRUE(Panel().activeSelf());
  EXPECT_EQ(Shown("Title"), "VICTORY");
  EXPECT_EQ(Shown("EnemyTypeResult"), "Every enemy is down.");
  EXPECT_EQ(Shown("EnemiesKilledResult"), "50");
  EXPECT_FALSE(match_->pauseButton->activeSelf());
  EXPECT_FALSE(match_->enemiesLeftIndicator->activeSelf());

  // The spawner keeps seeing 50 kills, and the player may still be shot: nothing ends twice.
  for (int i = 0; i < 60; ++i) Step();
  KillPlayer(*enemies[0]);
  Step();
  EXPECT_EQ(spawner_->wins, 1);
  EXPECT_EQ(Shown("Title"), "VICTORY");
  EXPECT_EQ(Events("game_score").size(), 1u);
  ASSERT_EQ(SocialEvents("Level Score").size(), 1u);
  EXPECT_EQ(SocialEvents("Level Score")[0].content, "37100");
  EXPECT_EQ(Shown("ScoreResult"), "37100");
  const auto board = store::SaveServices::Current()->scores().TopScores("0,0,1", 5);
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].score, 37100);
}

// The killer's type, rank and weapon are named in the player's language, not in the code's.
TEST_F(MatchTest, TheKillerIsNamedInTheCurrentLanguage) {
  LocalizationService::CurrentOrNull()->SetLanguage("Portuguese");
  BuildLevel(/*CLEAN_HOUSE*/ 1, /*EASY*/ 0);
  CharacterMotor& killer = MakeEnemy("Killer", Vec3(0, 0, 10));
  Step();
  KillPlayer(killer);
  ASSERT_TRUE(end_->finished());
  EXPECT_EQ(Shown("EnemyTypeResult"), "Abatido por GUARDA-COSTAS SARGENTO COM PISTOLA");
}

TEST_F(MatchTest, PlayersDeathInKillAllIsALossNamingTheKiller) {
  BuildLevel(/*CLEAN_HOUSE*/ 1, /*EASY*/ 0);
  CharacterMotor& killer = MakeEnemy("Killer", Vec3(0, 0, 10));
  CharacterMotor& bystander = MakeEnemy("Bystander", Vec3(4, 0, 10), EnemyTypes::Thug);
  Step();
  score_->numericScore = 2226;
  Seconds(2.5f);

  KillPlayer(killer);
  ASSERT_TRUE(end_->finished());
  EXPECT_EQ(end_->killer.Get(), &killer.gameObject());
  EXPECT_EQ(Shown("Title"), "GAME OVER");
  EXPECT_EQ(Shown("EnemyTypeResult"), "Killed by BODYGUARD SERGEANT WITH PISTOL");
  EXPECT_TRUE(Panel().transform().Find("EnemyTypeResult")->gameObject().activeSelf());
  EXPECT_EQ(Shown("GameplayResult"), "00:02");
  EXPECT_EQ(Shown("EnemiesKilledResult"), "0");
  EXPECT_EQ(bystander.GetComponent<FakeAI>()->stops, 1);
  EXPECT_EQ(killer.GetComponent<FakeAI>()->stops, 1);
  EXPECT_FALSE(match_->analogButton->activeSelf());

  const auto events = Events("game_score");
  ASSERT_EQ(events.size(), 1u);
  const Json data = Json::parse(events[0].data);
  std::set<std::string> keys;  // exactly the match end's five and the relay's two
  for (auto it = data.begin(); it != data.end(); ++it) keys.insert(it.key());
  EXPECT_EQ(keys, (std::set<std::string>{"score", "match_time", "game_type", "enemy_type",
                                         "enemies_killed", "deviceUniqueIdentifier", "time"}));
  EXPECT_TRUE(data["score"].is_number_integer());
  EXPECT_EQ(data["score"], 2226);
  EXPECT_EQ(data["match_time"], "00:02");
  EXPECT_EQ(data["game_type"], "Survival");
  EXPECT_EQ(data["enemy_type"], "BODYGUARD");
  EXPECT_EQ(data["enemies_killed"], "0");

  const auto social = SocialEvents("Level Score");
  ASSERT_EQ(social.size(), 1u);
  EXPECT_EQ(social[0].content, "2226");
  EXPECT_EQ(social[0].description, "Player score achieved");

  // The motor's own death notice a frame later does not end the match again.
  Step();
  EXPECT_EQ(Events("game_score").size(), 1u);
}

TEST_F(MatchTest, SurvivalHasNoEnemyCountAndNoWin) {
  BuildLevel(/*ALL_NIGHT*/ 0, /*HARD*/ 2);
  Step();
  EXPECT_FALSE(match_->enemiesLeftIndicator->activeSelf());
  enemiesLeft_->Decrease();
  EXPECT_EQ(enemiesLeft_->countNumber(), 0);
  end_->FinishGame(true);  // only kill-all is won; survival always ends as a loss
  EXPECT_EQ(Shown("Title"), "GAME OVER");
}

}  // namespace
}  // namespace lc::test
