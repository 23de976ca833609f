// The tutorial director: its opening state, every step's effects in lesson order, its endings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/store/save_services.h"
#include "game/core/game_manager.h"
#include "tests/game/controls/controls_fixture.h"
#include "tests/game/tutorial/tutorial_test_world.h"

namespace lc::test {
namespace {

// What the player can use: the pad, vault, shooting, reload, rifle button, pistol button, dodge.
struct Controls {
  bool move = false, vault = false, shoot = false, reload = false, primary = false,
       secondary = false, ability = false;
  bool operator==(const Controls&) const = default;
};

Controls Read(const TutorialManager& d) {
  return {d.moveControls->GetComponent<BoxCollider2D>()->enabled(),
          d.vaultControls->GetComponent<BoxCollider2D>()->enabled(),
          d.shootControls->GetComponent<TouchAiming>()->enabled(),
          d.reloadButton->enabled(),
          d.primaryWpnControls->canPress,
          d.secondaryWpnControls->canPress,
          d.abilityControls->GetComponent<BoxCollider2D>()->enabled()};
}

std::string Props(const TutorialManager& d) {
  std::string out;
  const std::pair<const char*, const Ref<GameObject>*> props[] = {
      {"flags ", &d.moveFlags}, {"stop ", &d.stopFlag},         {"cover ", &d.coverFlag},
      {"vault ", &d.vaultFlag}, {"vaultWalls ", &d.vaultWalls}, {"abilityWalls ", &d.abilityWalls}};
  for (const auto& [name, prop] : props)
    if ((*prop)->activeSelf()) out += name;
  return out;
}

std::ostream& operator<<(std::ostream& os, const Controls& c) {
  return os << "move " << c.move << " vault " << c.vault << " shoot " << c.shoot << " reload "
            << c.reload << " primary " << c.primary << " secondary " << c.secondary << " ability "
            << c.ability;
}

struct StepCase {
  const char* step;
  const char* panel;  // the one lesson panel shown after it
  Controls controls;
  const char* props;
  float timeScale;
};

TEST_F(TutorialTest, EveryStepShowsItsLessonSwitchesItsControlsAndPlaysCriticalInOrder) {
  TutorialManager& d = MakeDirector();
  Step();
  EXPECT_EQ(Shown(d), std::vector<std::string>{"introPanel"});
  EXPECT_EQ(Read(d), Controls{}) << "every control is locked at the start";
  EXPECT_EQ(Props(d), "");
  EXPECT_TRUE(d.skipButton->activeSelf());
  EXPECT_FALSE(d.pauseButton->activeSelf());

  //                                                    move  vault shoot reload prim  sec  abil
  const StepCase steps[] = {
      {"IntroDone", "movePanel", {}, "", 1},
      {"MoveIntroDone", "moveTipPanel", {}, "", 1},
      {"MoveOutroDone", nullptr, {true}, "flags ", 1},
      {"MoveTutorialDone", "moveStopPanel", {true}, "stop ", 1},
      {"StopTutorialOutroDone", "coverPanel", {true}, "cover ", 1},
      {"CoverTutorialExplanationDone", "coverExplanationPanel", {}, "", 1},
      {"VaultTutorialIntroDone", "vaultPanel", {true, true}, "vault vaultWalls ", 1},
      {"VaulTutorialDone", "shootPanel", {}, "", 1},
      {"StartShootTutorial", "shootExplanationPanel", {false, false, true}, "", 1},
      {"StartAmmoCounterTutorial", "ammoCounterPanel", {}, "", 1},
      {"StartReloadTutorialIntro", "reloadPanel", {false, false, false, true}, "", 1},
      {"StartAutoFireTutorialIntro",
       "automaticFirePanel",
       {false, false, false, false, true},
       "",
       1},
      {"StartAutoFireOutroTutorial", "automaticFireShootPanel", {false, false, true}, "", 1},
      {"StartPistolTutorialIntro", "pistolPanel", {false, false, false, false, false, true}, "", 1},
      {"StartArmorTutorial", "armorPanel", {}, "", 1},
      {"StartAbilityTutorialIntro",
       "abilityPanel",
       {true, false, true, false, false, false, true},
       "abilityWalls ",
       1},
      {"StartLocatorTutorial", "locatorPanel", {}, "", 1},
      {"StartEnemyAimIntro", "pursuitPanel", {}, "", 1},
      {"StartEnemyAimOutro", "enemyAimPanel", {}, "", 0.01f},
      {"StartEnemyKillIntro", "killPanel", {false, false, true}, "", 1},
      {"StartEnemyFeedbackIntro", "symbolPanel", {}, "", 0.01f},
      {"StartScoreIntro", "scorePanel", {}, "", 1},
      {"StartPauseTutorial", "pausePanel", {}, "", 1},
      {"StartFarewell", "farewellPanel", {}, "", 1},
  };
  int played = Criticals();
  for (const StepCase& s : steps) {
    SCOPED_TRACE(s.step);
    // Entered by name, as the scene's buttons and stop flags do.
    ASSERT_TRUE(d.gameObject().SendMessage(s.step));
    const std::vector<std::string> expected =
        s.panel ? std::vector<std::string>{s.panel} : std::vector<std::string>{};
    EXPECT_EQ(Shown(d), expected);
    EXPECT_EQ(Read(d), s.controls);
    EXPECT_EQ(Props(d), s.props);
    EXPECT_FLOAT_EQ(Time::timeScale(), s.timeScale);
    EXPECT_EQ(Criticals(), ++played);
    // A few frames at that time scale change nothing: the lesson waits.
    Step();
    EXPECT_EQ(Shown(d), expected);
  }
  EXPECT_FALSE(d.skipButton->activeSelf()) << "hidden by the pause lesson";
  EXPECT_TRUE(d.pauseButton->activeSelf());
}

TEST_F(TutorialTest, TheFirstFrameReportsTheStartOnceWithNoData) {
  MakeDirector();
  Step();
  Step();
  ASSERT_EQ(events_->Count("tutorialStart"), 1);
  EXPECT_EQ(events_->events.front().data.size(), 0u);
}

TEST_F(TutorialTest, TheFarewellOffersTheMatchOnlyToAPlayerOnTheWayToIt) {
  const struct {
    int stored;  // -1: never stored
    const char* panel;
  } cases[] = {{-1, "farewellPanel"}, {0, "farewellPanel"}, {1, "goToGamePanel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    if (c.stored >= 0) prefs().SetInt("SeeingFirstTimeTutorial", c.stored);
    TutorialManager& d = MakeDirector();
    Step();
    Advance(d, "StartFarewell");
    EXPECT_EQ(Shown(d), std::vector<std::string>{c.panel});
    world().Destroy(d.gameObject());
    Step();
  }
}

TEST_F(TutorialTest, TheEndingsReportTheirWayOutWithoutTheLessonSound) {
  TutorialManager& d = MakeDirector();
  Step();
  const int played = Criticals();
  d.QuitTutorial();
  d.GoToGame();
  EXPECT_EQ(events_->Count("tutorialEnd"), 1);
  EXPECT_EQ(events_->Count("tutorialEndToGame"), 1);
  EXPECT_EQ(Criticals(), played);
}

TEST_F(TutorialTest, StoppingThePlayerClearsThePadsWalkButThePadStillResponds) {
  ControlsRig rig(world(), stats_);
  TutorialManager& d = MakeDirector();
  TouchMovement& pad = rig.MakePad(nullptr);
  d.moveControls = &pad.gameObject();
  Step();
  Advance(d, "MoveOutroDone");
  const Vec2 aside = ControlsRig::kPadCentre + Vec2(40, 0);
  const auto hold = [&](int frames) {
    rig.Down(aside);
    rig.Frames(frames);
  };
  hold(24);  // past the input delay: walking
  ASSERT_NE(pad.Delta(), Vec2(0));
  rig.Up(aside);
  rig.Frames(2);
  ASSERT_NE(pad.Delta(), Vec2(0)) << "released, the pad keeps the walk for a while";
  d.MoveTutorialDone();
  rig.Frame();
  EXPECT_EQ(pad.Delta(), Vec2(0)) << "the walk is not kept on after the flags";
  hold(24);
  EXPECT_NE(pad.Delta(), Vec2(0)) << "the stop lesson walks with the pad";
}

TEST_F(TutorialTest, AHeldLessonStaysHeldAfterAPauseEnds) {
  GameManager& match = world().CreateObject("Match").AddComponent<GameManager>();
  TutorialManager& d = MakeDirector();
  d.gameManager.Set(&match);
  Step();
  Advance(d, "StartEnemyAimOutro");
  match.PauseCallback();  // the window lost its focus, say
  Step();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "paused";
  match.PauseCallback();
  Step();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f) << "back to the held lesson, not full speed";
  d.StartEnemyKillIntro();
  Step();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// The panels that point at the enemy: behind the camera he is pointed at from the side he is on,
// as when he is off that side of the screen, not at the mirror image of his projection.
TEST_F(TutorialTest, AnEnemyBehindTheCameraIsPointedAtFromHisOwnSide) {
  GameObject& camera = Plain("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition(Vec3(0, 1.5f, -10));
  camera.AddComponent<Camera>();
  TutorialManager& d = MakeDirector();
  Step();
  GameObject& enemy = Plain("Enemy");
  d.enemy = &enemy;
  const float w = static_cast<float>(Screen::Current().width);
  struct Case {
    const char* where;
    Vec3 at;
  };
  for (const Case& c : {Case{"behind, to the right", Vec3(4, 0, -20)},
                        Case{"in front, off the right edge", Vec3(40, 0, 5)}}) {
    enemy.transform().SetPosition(c.at);
    Step();
    for (const Ref<GameObject>* panel : {&d.killPanel, &d.enemyAimPanel, &d.symbolPanel})
      EXPECT_GT((*panel)->transform().position().x, 0.9f * w) << c.where;
  }
}

}  // namespace
}  // namespace lc::test
