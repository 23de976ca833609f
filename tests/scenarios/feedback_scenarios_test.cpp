// What the screen and the speakers say back on the real level: the kill marker and the sounds of
// a tap kill, the tap-to-kill markers before it, a reload's sounds, the controls frozen by a
// kill-all win, and the enemies-left counter counting every enemy.
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "tests/scenarios/scenario_fixture.h"

namespace lc {
namespace {

constexpr int kFps = 60;
constexpr int kSurvival = 0, kKillAll = 1, kEasy = 0;

class FeedbackScenario : public ScenarioFixture {
 protected:
  void StartMatch(int mode, int difficulty, bool load = true) {
    StartEngine();
    if (HasFatalFailure()) return;
    SetPref("GameMode", mode);
    SetPref("GameDifficulty", difficulty);
    if (!load) return;
    LoadLevel();
    if (HasFatalFailure()) return;
    player_ = Player()["path"].get<std::string>();
    MakePlayerUnkillable();
  }
  // Active objects whose name starts with `prefix` (pooled copies carry a number).
  std::vector<Json> ActiveCopies(const std::string& prefix, int count) {
    std::vector<Json> out;
    for (int i = 1; i <= count; ++i) {
      const Json found = Run({{"cmd", "find"}, {"name", prefix + " " + std::to_string(i)}});
      for (const Json& o : found["objects"])
        if (o["active"] == true) out.push_back(o);
    }
    return out;
  }
  std::vector<std::string> LogLinesWith(const std::string& text) {
    std::vector<std::string> out;
    const Json log = Run({{"cmd", "log"}, {"since", 0}});
    for (const Json& l : log["lines"]) {
      const std::string line = l["text"];
      if (line.find(text) != std::string::npos) out.push_back(line);
    }
    return out;
  }
  static double Pixels(const Json& a, const Json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(),
                      a[1].get<double>() - b[1].get<double>());
  }
  void Press(const std::string& path) {
    const Json a =
        Run({{"cmd", "call"}, {"path", path}, {"component", "Button"}, {"method", "Press"}});
    ASSERT_EQ(a["ok"], true) << path << ": " << a.dump();
    Step();
  }
  void TearDown() override { Screen::Current() = Screen{}; }
};

TEST_F(FeedbackScenario, ATapKillShowsTheMarkerOverTheEnemyForHalfASecondWithItsSounds) {
  StartMatch(kSurvival, kEasy);
  ASSERT_FALSE(HasFatalFailure());
  const Json s = StepUntil(20 * kFps, [](const Json& s) {
    for (const Json& e : Living(s))
      if (e["visible"] == true) return true;
    return false;
  });
  ASSERT_TRUE(s.is_object()) << "no enemy came into view within 20 s";
  std::string path;
  for (const Json& e : Living(s))
    if (e["visible"] == true) path = e["path"];
  Step();
  const Json body =
      Run({{"cmd", "screen_point"}, {"path", path + "/Body/Hips/Spine/BodyTarget"}})["point"];

  // Before the first kill the visible enemy invites a tap over its body.
  const std::vector<Json> invites = ActiveCopies("TapToKillSymbol", 11);
  ASSERT_FALSE(invites.empty()) << "no tap-to-kill marker before the first kill";
  double nearest = 1e9;
  for (const Json& m : invites) nearest = std::min(nearest, Pixels(m["position"], body));
  EXPECT_LT(nearest, 8) << "the marker sits on the enemy's body (as it was when the HUD moved it)";

  const int shotsBefore = Heard("Assault RifleShot"), hitsBefore = Heard("Hit");
  Touch(3, "began", body[0].get<double>(), body[1].get<double>());
  Step();
  Touch(3, "ended", body[0].get<double>(), body[1].get<double>());
  const Json killed = StepUntil(kFps, [](const Json& s) { return s["kills"] == 1; });
  ASSERT_TRUE(killed.is_object()) << "the tap killed nothing";
  EXPECT_EQ(Heard("Assault RifleShot"), shotsBefore + 1) << "the rifle's shot";
  EXPECT_GE(Heard("Hit"), hitsBefore + 1) << "the bullet striking the enemy";

  const std::vector<Json> markers = ActiveCopies("KillSymbol", 11);
  ASSERT_EQ(markers.size(), 1u) << "one kill, one marker";
  const std::string marker = markers[0]["path"];
  EXPECT_EQ(marker.rfind("/PortraitHUD/Popups/", 0), 0u) << marker;
  // The bullet told the marker how it struck: yellow for a critical kill, white otherwise.
  bool critical = false;
  const Json events = Run({{"cmd", "events"}});
  for (const Json& e : events["events"])
    if (e["name"] == "semiAutoShotHit") critical = e["data"]["critical"] == "True";
  const Json color = GetField(marker + "/Body/Skull", "Image", "color");
  EXPECT_EQ(color[2].get<double>() < 0.5, critical) << color.dump();
  for (int frame = 0; frame < 20; ++frame) {
    const Json enemy = Run({{"cmd", "screen_point"}, {"path", path}})["point"];
    const Json at = Run({{"cmd", "find"},
                         {"name", markers[0]["path"].get<std::string>().substr(marker.rfind('/') +
                                                                               1)}})["objects"][0];
    EXPECT_LT(Pixels(at["position"], enemy), 8) << "it follows the enemy, frame " << frame;
    Step();
  }
  Step(12);
  EXPECT_TRUE(ActiveCopies("KillSymbol", 11).empty()) << "gone after half a second";
  EXPECT_TRUE(ActiveCopies("TapToKillSymbol", 11).empty()) << "no invitation after a kill";
}

TEST_F(FeedbackScenario, ShotsIntoTheSceneryLeaveTheMarkOfTheGunThatFiredThem) {
  StartMatch(kSurvival, kEasy);
  ASSERT_FALSE(HasFatalFailure());
  const Json frame = ActivePosition("Aiming");
  ASSERT_TRUE(frame.is_array());
  // The upper part of the aiming frame shows only floor and walls at the start of a match.
  const double x = frame[0].get<double>() - 150, y = frame[1].get<double>() + 200;
  const auto tap = [&] {
    Touch(1, "began", x, y);
    Step();
    Touch(1, "ended", x, y);
    Step(30);
  };
  const auto marks = [&] {
    return std::vector<std::size_t>{ActiveCopies("ImpactNormal", 30).size(),
                                    ActiveCopies("ImpactHeavy", 100).size(),
                                    ActiveCopies("ImpactMassive", 20).size()};
  };
  tap();
  EXPECT_EQ(marks(), (std::vector<std::size_t>{0, 1, 0})) << "the assault rifle's heavy mark";
  Step(kFps);
  EXPECT_EQ(marks(), (std::vector<std::size_t>{0, 0, 0})) << "gone after the dissipate time";

  Run({{"cmd", "call"},
       {"path", player_},
       {"component", "CharacterMotor"},
       {"method", "InputWeapon"},
       {"arg", 2}});
  Step(kFps);
  tap();
  EXPECT_EQ(marks(), (std::vector<std::size_t>{1, 0, 0})) << "the pistol's normal mark";
}

TEST_F(FeedbackScenario, TheMenuAndTheLevelEachPlayASong) {
  StartEngine();
  ASSERT_FALSE(HasFatalFailure());
  const auto songs = [&] {
    auto& null = dynamic_cast<audio::NullAudioBackend&>(audio::AudioEngine::Current().backend());
    std::vector<std::string> out;
    for (const auto& e : null.record())
      if (e.kind == audio::RecordKind::Play && e.bus == "bus:/Music") out.emplace_back(e.path);
    return out;
  };
  ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "MenuScene"}})["ok"], true);
  Step(2);
  EXPECT_EQ(songs(), (std::vector<std::string>{"event:/MenuTheme"}));
  LoadLevel();
  const std::vector<std::string> heard = songs();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[1] == "event:/ClubBeat" || heard[1] == "event:/TenseTheme") << heard[1];
}

TEST_F(FeedbackScenario, AReloadPlaysTheLeverSounds) {
  StartMatch(kSurvival, kEasy);
  ASSERT_FALSE(HasFatalFailure());
  std::string rifle;  // in the player's hand, wherever the body puts it
  const Json found = Run({{"cmd", "find"}, {"name", "Rifle"}});
  for (const Json& o : found["objects"])
    if (o["path"].get<std::string>().rfind(player_ + "/", 0) == 0) rifle = o["path"];
  ASSERT_FALSE(rifle.empty());
  SetField(rifle, "Gun", "Clip", 0);  // the controller reloads an empty gun itself
  Step(10);
  EXPECT_EQ(Heard("EjectLeaver"), 1);
  const double rechamber = GetField(rifle, "Gun", "rechamberDelay").get<double>();
  Step(static_cast<int>(rechamber * kFps) + 5);
  EXPECT_EQ(Heard("RechamberLeaver"), 1);
}

TEST_F(FeedbackScenario, EachWeaponThePlayerTakesIsASocialEventNamingIt) {
  StartMatch(kSurvival, kEasy);
  ASSERT_FALSE(HasFatalFailure());
  const auto changes = [&] {
    std::vector<std::string> out;
    const Json events = Run({{"cmd", "social_events"}})["events"];
    for (const Json& e : events)
      if (e["tag"].get<std::string>().rfind("Change Weapon", 0) == 0)
        out.push_back(e["tag"].get<std::string>() + " / " + e["description"].get<std::string>());
    return out;
  };
  EXPECT_TRUE(changes().empty()) << "the rifle is in hand from the start";
  const auto take = [&](int weapon) {
    Run({{"cmd", "call"},
         {"path", player_},
         {"component", "CharacterMotor"},
         {"method", "InputWeapon"},
         {"arg", weapon}});
    Step(kFps);
  };
  take(2);
  take(1);
  EXPECT_EQ(changes(), (std::vector<std::string>{
                           "Change Weapon = Pistol / Change weapon to PISTOL",
                           "Change Weapon = Assault Rifle / Change weapon to ASSAULT RIFLE"}));
}

TEST_F(FeedbackScenario, AKillAllWinStopsThePlayerAndAWholeMatchHearsNoMissingEvent) {
  StartMatch(kKillAll, kEasy);
  ASSERT_FALSE(HasFatalFailure());
  const Json pad = ActivePosition("Analog Pad");
  const Json aiming = ActivePosition("Aiming");
  ASSERT_TRUE(pad.is_array() && aiming.is_array());
  const double px = pad[0].get<double>(), py = pad[1].get<double>() + 40;
  int kills = 0;
  int walked = 0;  // frames the finger has been on the pad
  for (int frame = 0; frame < 60 * kFps && kills < 50; ++frame) {
    // The last enemy falls while the player walks.
    if (kills == 49) Touch(0, walked++ == 0 ? "began" : "stationary", px, py);
    Step();
    if (kills == 49 && walked < kFps) continue;
    for (const Json& e : Living(State())) {
      if (e["aiState"] == "none" || kills >= 50) continue;
      ASSERT_EQ(
          Run({{"cmd", "hit"}, {"path", e["path"]}, {"damage", 1e6}, {"attacker", player_}})["ok"],
          true);
      if (++kills == 49) break;
    }
  }
  ASSERT_EQ(kills, 50);
  ASSERT_GT(Distance(Player()["position"], Json::array({0, 0, -3})), 1) << "he was walking";
  Step(2);
  const Json won = Player()["position"];
  for (int i = 0; i < 60; ++i) {
    Touch(0, "stationary", px, py);
    Step();
  }
  EXPECT_LT(Distance(won, Player()["position"]), 0.05) << "the pad no longer walks him";

  // Nor can he shoot: a tap on the aiming area fires nothing.
  const int clip = Player()["clip"].get<int>();
  Touch(1, "began", aiming[0].get<double>(), aiming[1].get<double>());
  Step();
  Touch(1, "ended", aiming[0].get<double>(), aiming[1].get<double>());
  Step(30);
  EXPECT_EQ(Player()["clip"].get<int>(), clip);

  for (const std::string& line : LogLinesWith("audio: no"))
    ADD_FAILURE() << "a sound the match asked for is missing: " << line;
}

TEST_F(FeedbackScenario, TheEnemiesLeftCounterCountsEnemiesThatCameWhileTheHudWasHidden) {
  StartMatch(kKillAll, kEasy, false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Run({{"cmd", "load_scene"}, {"name", "Nightclub 1"}})["ok"], true);
  // The first enemies are due while the quick-start panel hides the HUD.
  SetField("/GameManager", "EnemySpawn", "generationCooldownMin", 0.2);
  SetField("/GameManager", "EnemySpawn", "generationCooldownMax", 0.2);
  SetField("/GameManager", "PrototypeEnemyDelay", "spawnDelay", 0);
  Step();
  player_ = Player()["path"].get<std::string>();
  MakePlayerUnkillable();
  ASSERT_EQ(Run({{"cmd", "call"},
                 {"path", "/GameManager"},
                 {"component", "GameManager"},
                 {"method", "QuickstartCallback"}})["ok"],
            true);
  const Json spawned = StepUntil(kFps - 5, [](const Json& s) { return s["spawns"] > 0; });
  ASSERT_TRUE(spawned.is_object()) << "no enemy while the HUD was hidden";
  EXPECT_EQ(ActivePosition("EnemiesLeft"), nullptr) << "the counter is hidden";
  Step(2);  // their first frames
  Run({{"cmd", "call"},
       {"path", "/GameManager"},
       {"component", "GameManager"},
       {"method", "QuickstartCallback"}});

  const int total = GetField("/GameMode", "GameMode", "enemyCount").get<int>();
  const std::string count = "/PortraitHUD/EnemiesLeft/Count";
  int kills = 0;
  for (int frame = 0; frame < 60 * kFps && kills < total; ++frame) {
    Step();
    for (const Json& e : Living(State())) {
      if (e["aiState"] == "none") continue;
      Run({{"cmd", "hit"}, {"path", e["path"]}, {"damage", 1e6}, {"attacker", player_}});
      ++kills;
      Step();
      if (kills < total) {
        ASSERT_EQ(GetField(count, "Text", "text"), std::to_string(total - kills))
            << "kill " << kills;
      }
    }
  }
  ASSERT_EQ(kills, total);
  EXPECT_EQ(GetField(count, "Text", "text"), "1");
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

// The pause panel turns a running match to landscape: the controls it hid come back on the turned
// screen. The kill markers wait hidden in their pool while the screen turns and each is shown at
// its enemy's screen point: each stands there, those shown before the turn (taken again once the
// pool has gone round) as well as the others.
TEST_F(FeedbackScenario, AfterTheMatchTurnsToLandscapeEachKillMarkerStandsOverItsEnemy) {
  StartMatch(kSurvival, kEasy);
  ASSERT_FALSE(HasFatalFailure());
  SetField("/GameManager", "EnemySpawn", "generationCooldownMin", 0.2);
  SetField("/GameManager", "EnemySpawn", "generationCooldownMax", 0.2);
  const auto killNextInSight = [&](int& kills) {
    for (const Json& e : Living(State())) {
      const std::string path = e["path"];
      if (e["aiState"] == "none" ||
          Run({{"cmd", "screen_point"}, {"path", path}})["point"][2].get<double>() <= 0)
        continue;
      Run({{"cmd", "hit"}, {"path", path}, {"damage", 1e6}, {"attacker", player_}});
      ++kills;
      Step();
      const std::vector<Json> shown = ActiveCopies("KillSymbol", 11);
      ASSERT_FALSE(shown.empty()) << "kill " << kills;
      const Json enemy = Run({{"cmd", "screen_point"}, {"path", path}})["point"];
      double nearest = 1e9;
      for (const Json& m : shown) nearest = std::min(nearest, Pixels(m["position"], enemy));
      EXPECT_LT(nearest, 1) << "kill " << kills << " at " << enemy.dump();
      return;
    }
  };
  int kills = 0;
  for (int frame = 0; frame < 60 * kFps && kills < 3; ++frame) {
    Step();
    killNextInSight(kills);
  }
  ASSERT_EQ(kills, 3) << "three kills in portrait";
  Step(40);  // their markers gone back to the pool

  Press("/PortraitHUD/PauseButton");
  Press("/PortraitHUD/PausePanel/Orientation/OrientationButton");
  ASSERT_EQ(Screen::Current().orientation, ScreenOrientation::LandscapeLeft);
  // Headless, the test is the window, which takes the turned shape before the next frame.
  Screen::Current().width = 960;
  Screen::Current().height = 540;
  Press("/PortraitHUD/PausePanel/Resume");
  ASSERT_FALSE(State()["paused"].get<bool>());
  // The controls hidden under the pause panel while the layout changed come back on the screen.
  for (const char* part : {"PauseButton", "Analog Pad", "Dodge Icon", "Vault", "Primary Weapon",
                           "Secondary Weapon", "Armor Icon", "Ammo Counter"}) {
    const Json at = ActivePosition(part);
    ASSERT_TRUE(at.is_array()) << part;
    EXPECT_TRUE(at[0] > 0 && at[0] < 960 && at[1] > 0 && at[1] < 540) << part << at.dump();
  }
  for (int frame = 0; frame < 120 * kFps && kills < 15; ++frame) {
    Step();
    killNextInSight(kills);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(kills, 15) << "twelve kills in landscape: every marker of the pool shown again";
}

}  // namespace
}  // namespace lc
