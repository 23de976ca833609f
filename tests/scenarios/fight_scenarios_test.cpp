// The fight on the real level: enemies arriving, their targeting meter against a standing
// player, the player's taps killing and scoring, and both ways a match ends.
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "tests/scenarios/scenario_fixture.h"

namespace lc {
namespace {

// Turns seconds into frames: 6 * kFps is 360 steps.
constexpr int kFps = 60;
// Stored as they are in the GameMode and GameDifficulty preferences, so they must match the values
// of the game's enums.
constexpr int kSurvival = 0, kKillAll = 1, kEasy = 0;

std::string Upper(std::string s) {
  // toupper is undefined for negative values other than EOF, which a plain char may hold, hence
  // the detour through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class FightScenario : public ScenarioFixture {
 protected:
  // The selection is stored before the level loads, as the match setup screen does.
  void StartMatch(int mode, int difficulty) {
    StartEngine();
    if (HasFatalFailure()) return;
    SetPref("GameMode", mode);
    SetPref("GameDifficulty", difficulty);
    LoadLevel();
    if (HasFatalFailure()) return;
    player_ = Player()["path"].get<std::string>();
  }
  // The blow an arriving shot deals: "OnHit" with more damage than anyone has.
  void Kill(const std::string& path, const std::string& attacker) {
    const Json answer =
        Run({{"cmd", "hit"}, {"path", path}, {"damage", 1e6}, {"attacker", attacker}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
  }
  std::vector<Json> EventsNamed(const char* name) {
    std::vector<Json> out;
    const Json events = Run({{"cmd", "events"}})["events"];
    for (const Json& e : events)
      if (e["name"] == name) out.push_back(e);
    return out;
  }
  int SocialEventsTagged(const char* tag) {
    int n = 0;
    const Json events = Run({{"cmd", "social_events"}})["events"];
    for (const Json& e : events) n += e["tag"] == tag;
    return n;
  }
  // A text of the results panel ("GameOver") of the active layout.
  std::string ResultText(const char* child) {
    const Json found = Run({{"cmd", "find"}, {"name", child}})["objects"];
    for (const Json& o : found) {
      const std::string path = o["path"];
      if (o["active"] == true && path.find("/GameOver/") != std::string::npos)
        return GetField(path, "Text", "text").get<std::string>();
    }
    return "<no active " + std::string(child) + " on the results panel>";
  }
  std::string ModeText(const char* field) {
    const Json v = GetField("/GameMode", "GameMode", field);
    return v.is_string() ? v.get<std::string>() : std::string();
  }
};

TEST_F(FightScenario, SurvivalEasyEnemiesComeInOutOfViewAndCloseInOnThePlayer) {
  StartMatch(kSurvival, kEasy);
  ASSERT_FALSE(HasFatalFailure());
  MakePlayerUnkillable();
  // Stopping at the first frame with a spawn records the enemies where they appeared, before they
  // have walked far.
  const Json first = StepUntil(6 * kFps, [](const Json& s) { return s["spawns"] > 0; });
  ASSERT_TRUE(first.is_object()) << "no enemy within 6 s";
  EXPECT_EQ(first["spawns"], 3) << "survival EASY starts with three at once";

  const Screen& screen = Screen::Current();
  std::map<std::string, double> startDistance;
  for (const Json& e : Living(first)) {
    const Json& p = e["screenPoint"];
    // The depth p[2] must be positive as well: a point behind the camera can project to
    // coordinates inside the screen.
    const bool inView =
        p[2] > 0 && p[0] >= 0 && p[0] <= screen.width && p[1] >= 0 && p[1] <= screen.height;
    EXPECT_FALSE(inView) << e["path"] << " appeared in view at " << p;
    // The game's own visibility flag is checked separately from the projection above.
    EXPECT_EQ(e["visible"], false) << e["path"];
    startDistance[e["path"].get<std::string>()] =
        Distance(e["position"], first["player"]["position"]);
  }

  Step(2 * kFps);
  const Json later = State();
  for (const Json& e : Living(later)) {
    auto it = startDistance.find(e["path"].get<std::string>());
    // Enemies that arrived during the two seconds have no starting distance to compare with.
    if (it == startDistance.end()) continue;
    const double now = Distance(e["position"], later["player"]["position"]);
    // Two metres in two seconds asks for an average approach of more than 1 m/s.
    EXPECT_LT(now, it->second - 2.0) << e["path"] << " was " << it->second << " m away";
  }
}

TEST_F(FightScenario, AnEnemyEngagingAStandingPlayerInTheOpenHitsHimAboutASecondLater) {
  StartMatch(kSurvival, kEasy);
  ASSERT_FALSE(HasFatalFailure());
  // Every grade aims at 50: against the standing player's defense of 10 the meter gains 100
  // points a second.
  for (const char* grade : {"Bad", "Poor", "Normal", "Good", "Great"})
    SetField("/GameManager", "GameplayStats", std::string("enemy") + grade + "Accuracy", 50);
  // The player keeps his normal health in this test, because the shooter is read from ResetOnDeath
  // after the hit.
  const double health = Player()["health"].get<double>();

  // Per enemy: the frame its meter last left 0, and the span until the shot that emptied it.
  std::map<std::string, int> rose, emptied, filling;
  // An enemy not seen before reads as 0 here, so its first positive meter counts as a rise.
  std::map<std::string, double> meter;
  int frame = 0;
  bool hit = false;
  for (; frame < 25 * kFps && !hit; ++frame) {
    Step();
    const Json s = State();
    for (const Json& e : s["enemies"]) {
      const std::string path = e["path"];
      const double m = e["meter"].get<double>();
      if (m > 0 && meter[path] <= 0) rose[path] = frame;
      // A fall to 0 counts as a shot if the last reading was at least 90. At 100 points a second
      // the meter gains about 1.67 a frame, so a full one is seen well above that, while a meter
      // that drops out early is ignored.
      if (m <= 0 && meter[path] >= 90) {
        emptied[path] = frame;
        filling[path] = frame - rose[path];
      }
      meter[path] = m;
    }
    hit = s["player"]["health"].get<double>() < health;
  }
  ASSERT_TRUE(hit) << "no enemy hit the player within 25 s";
  // The loop increments frame once more before it sees the hit and stops.
  const int hitFrame = frame - 1;

  const Json killerPath = GetField(player_, "ResetOnDeath", "killer");
  ASSERT_TRUE(killerPath.is_string()) << "the lethal shot names no killer";
  const std::string killer = killerPath;
  // Must come before the lookups below, since operator[] would insert a 0 for a missing path.
  ASSERT_TRUE(emptied.count(killer)) << killer << " hit without its meter filling and emptying";
  // Filling takes 60 gains of 1.67. The first already shows in the frame recorded as the rise, so
  // the span can be as short as 59 frames.
  EXPECT_GE(filling[killer], kFps - 1) << "the meter filled faster than 100 a second";
  EXPECT_LE(filling[killer], kFps + 2) << "the meter filled slower than 100 a second";
  EXPECT_LE(hitFrame - emptied[killer], 3) << "the shot that emptied the meter is the hit";
}

TEST_F(FightScenario, ATapOnAnEnemysBodyKillsItAndScoresByTheRewardTable) {
  StartMatch(kSurvival, kEasy);
  ASSERT_FALSE(HasFatalFailure());
  MakePlayerUnkillable();
  const auto seen = [](const Json& s) {
    for (const Json& e : Living(s))
      if (e["visible"] == true) return true;
    return false;
  };
  const Json s = StepUntil(20 * kFps, seen);
  ASSERT_TRUE(s.is_object()) << "no enemy came into view within 20 s";
  Json target;
  for (const Json& e : Living(s))
    if (e["visible"] == true) target = e;
  const std::string path = target["path"];
  const Json body =
      Run({{"cmd", "screen_point"}, {"path", path + "/Body/Hips/Spine/BodyTarget"}})["point"];
  ASSERT_TRUE(body.is_array());

  Touch(3, "began", body[0].get<double>(), body[1].get<double>());
  Step();
  Touch(3, "ended", body[0].get<double>(), body[1].get<double>());
  const Json after = StepUntil(kFps, [](const Json& s) { return s["kills"] == 1; });
  ASSERT_TRUE(after.is_object()) << "the tap on " << path << " killed nothing";
  for (const Json& e : after["enemies"]) {
    if (e["path"] == path) {
      EXPECT_EQ(e["alive"], false) << "another enemy died";
    }
  }

  const std::vector<Json> shots = EventsNamed("semiAutoShotHit");
  ASSERT_EQ(shots.size(), 1u);
  const bool critical = shots[0]["data"]["critical"] == "True";
  const int gunReward =
      GetField(player_ + "/Body/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/Rifle",
               "Gun", "killReward")
          .get<int>();
  EXPECT_EQ(after["player"]["combo"], 1);
  EXPECT_EQ(after["score"].get<int>() - s["score"].get<int>(),
            KillReward(target["type"].get<std::string>(), target["rank"].get<std::string>(),
                       gunReward, critical))
      << target["type"] << " " << target["rank"] << (critical ? ", critical" : "");
}

TEST_F(FightScenario, KillAllEasyIsWonAtTheFiftiethKillAndTheWinIsAnnouncedOnce) {
  StartMatch(kKillAll, kEasy);
  ASSERT_FALSE(HasFatalFailure());
  MakePlayerUnkillable();
  int kills = 0;
  for (int frame = 0; frame < 60 * kFps && kills < 50; ++frame) {
    Step();
    const Json s = State();
    // Only enemies that have had their first frame: a shot cannot reach one any sooner.
    for (const Json& e : Living(s)) {
      if (e["aiState"] == "none") continue;
      Kill(e["path"], player_);
      ++kills;
    }
    // One kill short of the total, the final score must not have been reported yet.
    if (kills == 49) {
      ASSERT_TRUE(EventsNamed("game_score").empty()) << "the match ended early";
    }
  }
  ASSERT_EQ(kills, 50) << "fewer than 50 enemies came within a minute";

  Step(2);
  EXPECT_EQ(ResultText("Title"), ModeText("modeWinMessage"));
  EXPECT_EQ(ResultText("EnemyTypeResult"), ModeText("modeWinSubmessage"));
  EXPECT_EQ(GetField("/PortraitHUD/EnemiesLeft/Count", "Text", "text"), "1")
      << "the counter never goes below 1";

  // Five more seconds give a late spawn or a second announcement the time to show up in the counts
  // below.
  Step(5 * kFps);
  const Json s = State();
  EXPECT_EQ(s["kills"], 50);
  EXPECT_EQ(s["spawns"], 50) << "no enemy beyond the match's fifty";
  EXPECT_EQ(EventsNamed("game_score").size(), 1u);
  EXPECT_EQ(SocialEventsTagged("Level Score"), 1);
}

TEST_F(FightScenario, ThePlayersDeathEndsTheMatchNamingTheKillerAndReportsTheScore) {
  // In kill-all, where a loss must not show the win texts and analytics still says "Survival".
  StartMatch(kKillAll, kEasy);
  ASSERT_FALSE(HasFatalFailure());
  const Json s = StepUntil(6 * kFps, [](const Json& s) { return s["spawns"] > 0; });
  ASSERT_TRUE(s.is_object()) << "no enemy within 6 s";
  const Json enemy = Living(s).at(0);
  const std::string path = enemy["path"];
  // Weapons are numbered from 1 and 2 is the rifle. The value is read before the blow, while the
  // match is still running.
  const int weapon = GetField(path, "CharacterMotor", "CurrentWeapon").get<int>();
  const std::string weaponName = weapon == 2 ? "Rifle" : "Pistol";

  // Passing the enemy as the attacker makes it the killer that the results panel has to name.
  Kill(player_, path);
  Step(2);
  EXPECT_EQ(Player()["alive"], false);
  EXPECT_EQ(ResultText("Title"), ModeText("modeLoseMessage"));
  // Only the part after the lose message is put in capitals: a Thug Private with a pistol adds "
  // THUG PRIVATE ", the mode's weapon wording in capitals and " PISTOL".
  EXPECT_EQ(
      ResultText("EnemyTypeResult"),
      ModeText("modeLoseSubmessage") +
          Upper(" " + enemy["type"].get<std::string>() + " " + enemy["rank"].get<std::string>() +
                " " + ModeText("weaponUsingString") + " " + weaponName));

  const std::vector<Json> scores = EventsNamed("game_score");
  ASSERT_EQ(scores.size(), 1u);
  const Json& data = scores[0]["data"];
  EXPECT_EQ(data["score"], State()["score"]);
  EXPECT_EQ(data["match_time"], ResultText("GameplayResult"));
  // The first four characters allow 00:00 to 00:09, enough for a match that waited at most 6
  // seconds for its first enemy.
  EXPECT_EQ(data["match_time"].get<std::string>().substr(0, 4), "00:0")
      << "a match of a few seconds";
  EXPECT_EQ(data["game_type"], "Survival");
  EXPECT_EQ(data["enemy_type"], Upper(enemy["type"].get<std::string>()));
  // The count is sent as text, so it is compared with "0" and then with the string shown on the
  // panel.
  EXPECT_EQ(data["enemies_killed"], "0");
  EXPECT_EQ(data["enemies_killed"], ResultText("EnemiesKilledResult"));
  // These values differ between devices and runs, so only their presence is checked.
  EXPECT_TRUE(data.contains("deviceUniqueIdentifier") && data.contains("time"));
}

}  // namespace
}  // namespace lc
