// Close quarters on the real level: an enemy that reaches the player opens the touch puzzle with
// the world slowed down; tracing the nodes wins it, letting the countdown run out loses it, and a
// pause in the middle holds it.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/box_collider_2d.h"
#include "engine/ui/rect_transform.h"
#include "game/cqc/cqc_random_fight_move_chooser.h"
#include "game/cqc/cqc_time.h"
#include "game/cqc/touch_cqc.h"
#include "tests/scenarios/scenario_fixture.h"
#include "tests/support/allocation_counter.h"

namespace lc {
namespace {

constexpr int kFps = 60;

class CQCScenario : public ScenarioFixture {
 protected:
  void SetUp() override {
    StartEngine();
    if (HasFatalFailure()) return;
    SetPref("GameMode", 0);
    SetPref("GameDifficulty", 0);
    LoadLevel();
    if (HasFatalFailure()) return;
    player_ = Player()["path"].get<std::string>();
    MakePlayerUnkillable();
  }
  Json Call(const std::string& path, const char* component, const char* method) {
    return Run({{"cmd", "call"}, {"path", path}, {"component", component}, {"method", method}});
  }
  // The first enemy that has had its first frame, put beside the player: the two bodies touch.
  // Returns the state in which the encounter has begun (null when it did not).
  Json BringAnEnemyIn() {
    const Json s = StepUntil(10 * kFps, [](const Json& s) {
      for (const Json& e : s["enemies"])
        if (e["alive"] == true && e["aiState"] != "none") return true;
      return false;
    });
    if (!s.is_object()) return nullptr;
    for (const Json& e : s["enemies"])
      if (e["alive"] == true && e["aiState"] != "none") enemy_ = e;
    const Json& p = s["player"]["position"];
    const Json& q = enemy_["position"];
    const double dx = q[0].get<double>() - p[0].get<double>(),
                 dz = q[2].get<double>() - p[2].get<double>();
    const double d = std::max(1e-3, std::hypot(dx, dz));
    const Json beside = {p[0].get<double>() + 0.45 * dx / d, p[1].get<double>(),
                         p[2].get<double>() + 0.45 * dz / d};
    const Json a = Run({{"cmd", "warp"}, {"path", enemy_["path"]}, {"position", beside}});
    EXPECT_EQ(a["ok"], true) << a.dump();
    return StepUntil(30, [](const Json& s) { return s["timeScale"].get<double>() < 0.5; });
  }
  std::string Panel() { return cqc_ + "/Panel"; }
  std::string PlayArea() { return cqc_ + "/Panel/PlayArea"; }
  bool Active(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const Json found = Run({{"cmd", "find"}, {"name", name}});
    for (const Json& o : found["objects"])
      if (o["path"] == path) return o["active"] == true;
    return false;
  }
  Json Position(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const Json found = Run({{"cmd", "find"}, {"name", name}});
    for (const Json& o : found["objects"])
      if (o["path"] == path) return o["position"];
    return nullptr;
  }
  int Score() { return State()["score"].get<int>(); }

  std::string Rifle() {
    return player_ + "/Body/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/Rifle";
  }
  std::string cqc_ = "/PortraitHUD/CQC";
  Json enemy_;
};

TEST_F(CQCScenario, TracingTheNodesInOrderWinsAndScoresOneCriticalKill) {
  const int scoreBefore = Score();
  const Json s = BringAnEnemyIn();
  ASSERT_TRUE(s.is_object()) << "no encounter began";
  EXPECT_NEAR(s["timeScale"].get<double>(), 0.01, 1e-6);
  EXPECT_EQ(GetField(player_, "CQCEntry", "inCQC"), true);
  EXPECT_TRUE(Active(Panel()));
  EXPECT_FALSE(Active("/PortraitHUD/Analog Pad")) << "the match HUD is hidden";
  EXPECT_TRUE(Active("/PortraitHUD/PauseButton")) << "an encounter can be paused";

  const std::string enemy = enemy_["path"];
  const Json nodes = GetField(PlayArea(), "TouchCQC", "activeGameNodes");
  const int skill = GetField(enemy, "EnemyAttributes", "CombatSkill").get<int>();
  ASSERT_EQ(static_cast<int>(nodes.size()), skill) << "one node per point of combat skill";
  Step(12);  // the panel opens

  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Json p = Position(nodes[i]);
    Touch(1, i == 0 ? "began" : "moved", p[0].get<double>(), p[1].get<double>());
    Step();
  }
  EXPECT_EQ(GetField(PlayArea(), "TouchCQC", "progress").get<int>(), skill);
  EXPECT_EQ(GetField(Panel() + "/Countdown", "CQCTime", "challengeCompleted"), true);
  const Json last = Position(nodes[nodes.size() - 1]);
  Touch(1, "ended", last[0].get<double>(), last[1].get<double>());

  const Json over = StepUntil(3 * kFps, [](const Json& s) { return s["timeScale"] == 1.0; });
  ASSERT_TRUE(over.is_object()) << "the solved encounter did not end";
  EXPECT_FALSE(Active(Panel()));
  EXPECT_TRUE(Active("/PortraitHUD/Analog Pad"));
  EXPECT_EQ(GetField(player_, "CQCEntry", "inCQC"), false);
  EXPECT_EQ(GetField(player_, "CharacterMotor", "inCombat"), false);
  for (const Json& e : over["enemies"])
    if (e["path"] == enemy) {
      EXPECT_EQ(e["alive"], false);
    }
  EXPECT_EQ(over["kills"], 1);
  const int gain = over["score"].get<int>() - scoreBefore;
  const int gunReward = GetField(Rifle(), "Gun", "killReward").get<int>();
  EXPECT_EQ(gain, KillReward(enemy_["type"], enemy_["rank"], gunReward, true));

  // Half a second on, where a second end of the same encounter would have scored again.
  Step(kFps);
  const Json later = State();
  EXPECT_EQ(later["kills"], 1);
  EXPECT_EQ(later["score"].get<int>() - scoreBefore, gain) << "the encounter ended twice";
  EXPECT_EQ(later["player"]["combo"], 1);
}

TEST_F(CQCScenario, LettingTheCountdownRunOutFailsAndCostsARound) {
  const int clipBefore = GetField(Rifle(), "Gun", "Clip").get<int>();
  const int shotsBefore = Heard("Assault RifleShot");
  const Json s = BringAnEnemyIn();
  ASSERT_TRUE(s.is_object()) << "no encounter began";
  const std::string enemy = enemy_["path"];
  const int counter = GetField(enemy, "EnemyAttributes", "CounterSkill").get<int>();
  ASSERT_GT(counter, 0);
  EXPECT_EQ(GetField(Panel() + "/Countdown", "Text", "text"), std::to_string(counter) + ".000")
      << "the first frame shows the whole time";

  // Real seconds: the world runs a hundredth of them meanwhile.
  Step(counter * kFps - 10);
  EXPECT_NEAR(State()["timeScale"].get<double>(), 0.01, 1e-6) << "ended early";
  const Json over = StepUntil(20, [](const Json& s) { return s["timeScale"] == 1.0; });
  ASSERT_TRUE(over.is_object()) << "the countdown did not end the encounter";
  EXPECT_EQ(GetField(Rifle(), "Gun", "Clip").get<int>(), clipBefore - 1);
  Step(kFps / 2);  // the shot's sound follows its flash
  EXPECT_EQ(Heard("Assault RifleShot"), shotsBefore + 1) << "the failed takedown's shot";
  EXPECT_EQ(over["player"]["combo"], 1);
  EXPECT_EQ(over["kills"], 1);
  const int gunReward = GetField(Rifle(), "Gun", "killReward").get<int>();
  EXPECT_EQ(over["score"].get<int>(), KillReward(enemy_["type"], enemy_["rank"], gunReward, false));
  EXPECT_EQ(GetField(Panel() + "/Countdown", "CQCTime", "_miniGameTime"), -1);
  EXPECT_FALSE(Active(Panel()));
}

TEST_F(CQCScenario, APauseInTheMiddleHoldsTheEncounterAndTheResumeGoesOnWithIt) {
  ASSERT_TRUE(BringAnEnemyIn().is_object()) << "no encounter began";
  Step(30);
  const double left = GetField(Panel() + "/Countdown", "CQCTime", "_miniGameTime").get<double>();
  ASSERT_GT(left, 0);

  const std::string bar = Panel() + "/TimeBar/Fill";
  const double barBefore = GetField(bar, "RectTransform", "anchorMax")[0].get<double>();
  EXPECT_LT(barBefore, 1.0);

  engine_.world().SetApplicationFocus(false);  // the window loses focus
  Step(10 * kFps);
  Json s = State();
  EXPECT_EQ(s["paused"], true);
  EXPECT_EQ(s["timeScale"], 0.0);
  EXPECT_EQ(GetField(Panel() + "/Countdown", "CQCTime", "_miniGameTime").get<double>(), left)
      << "the countdown ran while paused";
  EXPECT_TRUE(Active(Panel()));
  engine_.world().SetApplicationFocus(true);

  ASSERT_EQ(Call("/GameManager", "GameManager", "PauseCallback")["ok"], true);  // Resume
  Step();
  s = State();
  EXPECT_EQ(s["paused"], false);
  EXPECT_NEAR(s["timeScale"].get<double>(), 0.01, 1e-6) << "the world resumed at full speed";
  EXPECT_TRUE(Active(Panel()));
  EXPECT_FALSE(Active("/PortraitHUD/Analog Pad")) << "the resume showed the match HUD";
  Step(10);
  EXPECT_LT(GetField(bar, "RectTransform", "anchorMax")[0].get<double>(), barBefore)
      << "the bar took the time left at the resume as its full length";
  EXPECT_LT(GetField(Panel() + "/Countdown", "CQCTime", "_miniGameTime").get<double>(), left);
  EXPECT_EQ(GetField(player_, "CQCEntry", "inCQC"), true);
}

TEST_F(CQCScenario, GivingUpWithAnEmptyClipLeavesItEmptyAndEndsOnce) {
  ASSERT_TRUE(BringAnEnemyIn().is_object()) << "no encounter began";
  SetField(Rifle(), "Gun", "Clip", 0);
  const Json quit = Call(cqc_, "CQCControl", "EndCQCUnsuccessfully");  // the give-up button
  ASSERT_EQ(quit["ok"], true) << quit.dump();
  EXPECT_EQ(GetField(Rifle(), "Gun", "Clip"), 0);
  Step();
  const Json s = State();
  EXPECT_EQ(s["timeScale"], 1.0);
  EXPECT_EQ(s["player"]["combo"], 1);
  const int score = s["score"].get<int>();
  const int gunReward = GetField(Rifle(), "Gun", "killReward").get<int>();
  EXPECT_EQ(score, KillReward(enemy_["type"], enemy_["rank"], gunReward, false));

  ASSERT_EQ(Call(cqc_, "CQCControl", "EndCQCUnsuccessfully")["ok"], true);
  Step();
  EXPECT_EQ(State()["score"].get<int>(), score) << "an ended encounter ended again";
}

TEST_F(CQCScenario, TheQuickStartPanelHoldsTheEncounterLikeThePause) {
  ASSERT_TRUE(BringAnEnemyIn().is_object()) << "no encounter began";
  Step(10);
  const std::string timer = Panel() + "/Countdown";
  const double left = GetField(timer, "CQCTime", "_miniGameTime").get<double>();
  ASSERT_EQ(Call("/GameManager", "GameManager", "QuickstartCallback")["ok"], true);
  Step(3 * kFps);
  EXPECT_EQ(GetField(timer, "CQCTime", "_miniGameTime").get<double>(), left);
  ASSERT_EQ(Call("/GameManager", "GameManager", "QuickstartCallback")["ok"], true);
  Step(2);
  EXPECT_NEAR(State()["timeScale"].get<double>(), 0.01, 1e-6);
  EXPECT_LT(GetField(timer, "CQCTime", "_miniGameTime").get<double>(), left);
}

TEST_F(CQCScenario, AnEnemyKilledDuringTheEncounterIsNotScoredAgainAtItsEnd) {
  ASSERT_TRUE(BringAnEnemyIn().is_object()) << "no encounter began";
  const Json killed = Run({{"cmd", "hit"}, {"path", enemy_["path"]}, {"damage", 1e6}});
  ASSERT_EQ(killed["ok"], true) << killed.dump();
  Step();
  const int score = Score();
  ASSERT_EQ(Call(cqc_, "CQCControl", "EndCQCUnsuccessfully")["ok"], true);
  Step();
  EXPECT_EQ(Score(), score);
  EXPECT_EQ(State()["timeScale"], 1.0);
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

// The puzzle itself, on the real panel of the level, evaluated touch by touch.
class TouchPuzzle : public ScenarioFixture {
 protected:
  void SetUp() override {
    StartEngine();
    if (!HasFatalFailure()) LoadLevel();
    GameObject* area = engine_.world().FindByPath("/PortraitHUD/CQC/Panel/PlayArea");
    ASSERT_TRUE(area);
    engine_.world().FindByPath("/PortraitHUD/CQC/Panel")->SetActive(true);
    puzzle_ = area->GetComponent<TouchCQC>();
    ASSERT_TRUE(puzzle_);
  }
  // A puzzle of `n` nodes, node i put at points[i].
  void Build(int n, const std::vector<Vec2>& points = {}) {
    puzzle_->SetPlayArea(n, FightSequences{});
    for (std::size_t i = 0; i < points.size() && i < puzzle_->activeGameNodes.size(); ++i)
      puzzle_->activeGameNodes[i]->transform().SetPosition(Vec3(points[i], 0));
  }
  Vec2 At(int node) const {
    return Vec2(puzzle_->activeGameNodes[static_cast<std::size_t>(node)]->transform().position());
  }
  TouchCQC* puzzle_ = nullptr;
};

const std::vector<Vec2> kRow{{100, 300}, {200, 300}, {300, 300}, {400, 300}};

TEST_F(TouchPuzzle, NodesAreReachedInOrderOnly) {
  Build(4, kRow);
  puzzle_->processCqcTouch(At(2));
  EXPECT_EQ(puzzle_->progress, 0) << "node 3 before node 1 does nothing";
  puzzle_->processCqcTouch(At(0));
  puzzle_->processCqcTouch(At(0));
  puzzle_->processCqcTouch(At(1));
  EXPECT_EQ(puzzle_->progress, 2);
  EXPECT_TRUE(puzzle_->activeLines[0]->activeSelf()) << "nodes 1 and 2 joined";
  puzzle_->processCqcTouch(At(0));
  EXPECT_EQ(puzzle_->progress, 2) << "back over a node already reached";
  puzzle_->processCqcTouch(At(3));
  EXPECT_EQ(puzzle_->progress, 0) << "node 4 right after node 2 resets";
  EXPECT_FALSE(puzzle_->activeLines[0]->activeSelf());
  for (int i = 0; i < 4; ++i) puzzle_->processCqcTouch(At(i));
  EXPECT_TRUE(puzzle_->Solved());
  EXPECT_TRUE(engine_.world()
                  .FindByPath("/PortraitHUD/CQC/Panel/Countdown")
                  ->GetComponent<CQCTime>()
                  ->challengeCompleted);
}

TEST_F(TouchPuzzle, OfOverlappingTouchAreasTheNearestCentreWins) {
  Build(2, {{200, 300}, {240, 300}});
  puzzle_->processCqcTouch(Vec2(235, 300));  // inside both, nearer node 2: out of order
  EXPECT_EQ(puzzle_->progress, 0);
  puzzle_->processCqcTouch(Vec2(212, 300));
  EXPECT_EQ(puzzle_->progress, 1);
}

TEST_F(TouchPuzzle, SizesThresholdsAndTheSmallestPuzzles) {
  Build(7);
  EXPECT_EQ(puzzle_->displayThresholds, (std::array<int, 3>{2, 4, 6}));
  EXPECT_EQ(puzzle_->activeLines.size(), 6u);
  puzzle_->WrapUp();
  Build(2);
  EXPECT_EQ(puzzle_->displayThresholds, (std::array<int, 3>{0, 0, 0}));
  puzzle_->WrapUp();
  Build(15);
  EXPECT_EQ(puzzle_->targetNumber, 9) << "held to what the pools hold";
  EXPECT_EQ(puzzle_->activeLines.size(), 8u);
  puzzle_->WrapUp();

  Build(1);
  puzzle_->processCqcTouch(At(0));
  EXPECT_TRUE(puzzle_->Solved());
  EXPECT_TRUE(puzzle_->activeLines.empty());
  puzzle_->WrapUp();
  Build(0);
  EXPECT_TRUE(puzzle_->activeGameNodes.empty());
  EXPECT_EQ(puzzle_->targetNumber, 0);
}

TEST_F(TouchPuzzle, PlacementFinishesInAPlayAreaTooSmallForItsNodes) {
  engine_.world()
      .FindByPath("/PortraitHUD/CQC/Panel/PlayArea")
      ->GetComponent<RectTransform>()
      ->SetSizeDelta(Vec2(120, 120));
  Build(9);
  EXPECT_EQ(puzzle_->activeGameNodes.size(), 9u);
  puzzle_->WrapUp();
  EXPECT_TRUE(puzzle_->activeGameNodes.empty());
}

TEST_F(TouchPuzzle, LiftingTheFingerOrLeavingThePlayAreaUndoesTheTrace) {
  Build(4, kRow);
  const auto trace = [&](int nodes) {
    for (int i = 0; i < nodes; ++i) {
      Touch(1, i == 0 ? "began" : "moved", At(i).x, At(i).y);
      Step();
    }
  };
  trace(2);
  ASSERT_EQ(puzzle_->progress, 2);
  Touch(1, "ended", At(1).x, At(1).y);
  Step();
  EXPECT_EQ(puzzle_->progress, 2) << "the frame the finger lifts still sees it";
  Step();
  EXPECT_EQ(puzzle_->progress, 0) << "lifted";
  EXPECT_EQ(puzzle_->lastFingerId, -1);

  trace(3);
  ASSERT_EQ(puzzle_->progress, 3);
  Touch(1, "moved", 2, 2);  // off the play area
  Step();
  EXPECT_EQ(puzzle_->progress, 0) << "left the play area";
  Touch(1, "ended", 2, 2);
  Step();
}

TEST_F(TouchPuzzle, ASecondFingerDoesNotTakeOverTheTrace) {
  Build(4, kRow);
  Touch(1, "began", At(0).x, At(0).y);
  Step();
  Touch(1, "moved", At(1).x, At(1).y);
  Touch(2, "began", At(3).x, At(3).y);  // out of order, but not the finger that traces
  Step();
  EXPECT_EQ(puzzle_->progress, 2);
  EXPECT_EQ(puzzle_->lastFingerId, 1);
}

TEST_F(TouchPuzzle, APuzzleAllocatesNothingOnceItsPiecesExist) {
  Build(5);  // the first puzzle sizes what the later ones reuse
  for (int i = 0; i < 5; ++i) puzzle_->processCqcTouch(At(i));
  puzzle_->WrapUp();
  const long before = test::AllocationCount();
  if (before < 0) GTEST_SKIP() << "allocations are not counted in this build";
  for (int round = 0; round < 3; ++round) {
    Build(5);
    puzzle_->processCqcTouch(At(0));
    puzzle_->processCqcTouch(At(1));
    puzzle_->Update();                // the rubber band
    puzzle_->processCqcTouch(At(4));  // a reset
    for (int i = 0; i < 5; ++i) puzzle_->processCqcTouch(At(i));
    puzzle_->Update();  // the fades
    puzzle_->WrapUp();
  }
  EXPECT_EQ(test::AllocationCount(), before);
}

TEST_F(TouchPuzzle, EveryFightPoseCanBeShown) {
  GameObject* display = engine_.world().FindByPath("/PortraitHUD/CQC/Panel/PlayArea/FightPose");
  ASSERT_TRUE(display) << "the pose display is made when the panel first wakes";
  auto* chooser = display->GetComponent<CQCRandomFightMoveChooser>();
  ASSERT_TRUE(chooser);
  const std::size_t count = chooser->fightPoses.size();
  ASSERT_GE(count, 2u);
  std::vector<int> seen(count, 0);
  for (int i = 0; i < 200; ++i) {
    chooser->Scramble();
    ASSERT_GE(chooser->chosen(), 0);
    ++seen[static_cast<std::size_t>(chooser->chosen())];
    int shown = 0;
    for (const Ref<GameObject>& pose : chooser->fightPoses) shown += pose->activeSelf();
    EXPECT_EQ(shown, 1);
  }
  for (std::size_t i = 0; i < count; ++i) EXPECT_GT(seen[i], 0) << "pose " << i << " never shown";
}

}  // namespace
}  // namespace lc
