// The player's character in the real level, as a player sees it: behind low cover it crouches
// in the cover pose and rises over it to aim; a dodge plays the roll and the slow motion starts
// as the roll ends; a hit it lives through jerks it in a flinch over whatever it was doing, and
// a killing one makes it fall without one; the HUD says so (the cover badge, the slow motion's
// vignette) and shows a stray shot's penalty by the score.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/motor/character_health.h"
#include "game/motor/character_motor.h"
#include "tests/scenarios/scenario_fixture.h"

namespace lc {
namespace {

// Behind the east lounge sofa (low cover), on its north side.
const Json kBehindSofa = Json::array({6, 0, -6.9});

class CharacterStates : public MatchScenario {
 protected:
  GameObject& PlayerObject() { return *engine_.world().FindWithTag("Player"); }
  CharacterMotor& Motor() { return *PlayerObject().GetComponent<CharacterMotor>(); }
  Animator& Anim() { return *PlayerObject().GetComponent<Animator>(); }
  std::string State(const char* layer) {
    Animator& a = Anim();
    return std::string(a.GetCurrentAnimatorStateInfo(a.GetLayerIndex(layer)).name);
  }
  float HipsHeight() {
    Transform* hips = PlayerObject().transform().Find("Body/Hips");
    return hips ? hips->position().y - PlayerObject().transform().position().y : -1;
  }
  // The object of that name in the active HUD layout, or null while it is hidden.
  GameObject* Shown(const char* name) {
    const Json found = Run({{"cmd", "find"}, {"name", name}});
    for (const Json& o : found["objects"])
      if (o["active"] == true) return engine_.world().FindByPath(o["path"].get<std::string>());
    return nullptr;
  }
  bool Active(const char* name) { return Shown(name) != nullptr; }
  // A shot arriving at the player with a share of its health as damage.
  void Shoot(float share) {
    const float damage = share * PlayerObject().GetComponent<CharacterHealth>()->MaxHealth;
    ASSERT_EQ(Run({{"cmd", "hit"}, {"path", "/Player"}, {"damage", damage}})["ok"], true);
  }
  // The head's rotation in the body's own frame.
  Quat Head() {
    Transform* head = PlayerObject().transform().Find("Body/Hips/Spine/Chest/Head");
    return head ? glm::inverse(PlayerObject().transform().rotation()) * head->rotation()
                : Quat(1, 0, 0, 0);
  }
  static float Degrees(const Quat& a, const Quat& b) {
    return glm::degrees(glm::angle(glm::inverse(a) * b));
  }
  // Plays a non-lethal hit and follows the flinch to its end: the frames it lasted.
  int Flinch(float* peakTurn) {
    const Quat before = Head();
    Shoot(0.1f);
    *peakTurn = 0;
    int frames = 0;
    for (; frames < 10 && State("Reaction") != "Flinch"; ++frames) Step();
    EXPECT_EQ(State("Reaction"), "Flinch");
    for (; frames < 60 && State("Reaction") == "Flinch"; ++frames) {
      Step();
      *peakTurn = std::max(*peakTurn, Degrees(before, Head()));
    }
    return frames;
  }
};

TEST_F(CharacterStates, BehindLowCoverTheCharacterCrouchesAndRisesToAim) {
  Step(30);
  const float standing = HipsHeight();
  EXPECT_NEAR(standing, 0.95f, 0.03f);
  EXPECT_FALSE(Active("Cover Cue"));
  ASSERT_EQ(Run({{"cmd", "warp"}, {"path", "/Player"}, {"position", kBehindSofa}})["ok"], true);
  Step(40);
  ASSERT_TRUE(Motor().IsInCover());
  EXPECT_EQ(State("Locomotion"), "Cover Low Idle");
  EXPECT_LT(HipsHeight(), 0.65f) << "down behind the cover";
  EXPECT_TRUE(Active("Cover Cue"));

  // Aiming over it: up, but not standing.
  for (int i = 0; i < 30; ++i) {
    Motor().InputZoom();
    Step();
  }
  EXPECT_EQ(State("Locomotion"), "Cover Low Aim");
  EXPECT_EQ(State("Aiming"), "Aim");
  EXPECT_GT(HipsHeight(), 0.75f);
  EXPECT_LT(HipsHeight(), standing - 0.05f);
  Step(40);
  EXPECT_EQ(State("Locomotion"), "Cover Low Idle");
}

TEST_F(CharacterStates, ADodgeRollsAndTheSlowMotionStartsAsTheRollEnds) {
  Step(30);
  CharacterMotor& motor = Motor();
  motor.inDodge = motor.dodging = motor.dodgeEffect = true;
  for (int i = 0; i < 10 && State("Traversal") != "Rolling"; ++i) Step();  // a short fade in
  ASSERT_EQ(State("Traversal"), "Rolling");
  EXPECT_FALSE(motor.canDodge);
  EXPECT_FALSE(Active("Slow Motion"));
  // Mid-roll the body is tucked low and turned over.
  Step(18);
  EXPECT_LT(HipsHeight(), 0.7f);
  int frames = 0;
  while (State("Traversal") == "Rolling" && frames < 120) {
    Step();
    ++frames;
  }
  EXPECT_GT(frames, 20);
  // RollingFinished, on leaving the roll, started the slow motion.
  EXPECT_TRUE(motor.canDodge);
  EXPECT_NEAR(motor.dodgeMoment, Time::time(), 0.2f);
  Step();
  EXPECT_LT(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Active("Slow Motion"));
}

TEST_F(CharacterStates, AHitItLivesThroughFlinchesTheBodyAndItCarriesOnAsBefore) {
  Step(30);
  CharacterHealth& health = *PlayerObject().GetComponent<CharacterHealth>();
  ASSERT_EQ(State("Reaction"), "Idle");
  const float standing = HipsHeight();
  const Quat rest = Head();
  float turn = 0;
  const int frames = Flinch(&turn);
  EXPECT_GT(health.Health, 0);
  EXPECT_GT(turn, 12.0f) << "the head snaps back";
  EXPECT_GE(frames, 15) << "about 0.3 s";
  EXPECT_LE(frames, 30);
  Step(10);
  EXPECT_EQ(State("Reaction"), "Idle");
  EXPECT_EQ(State("Locomotion"), "Stand");
  EXPECT_NEAR(HipsHeight(), standing, 0.03f);
  EXPECT_LT(Degrees(rest, Head()), 4.0f) << "settled back to the standing pose";

  // Behind low cover the flinch plays over the cover pose, which stays.
  ASSERT_EQ(Run({{"cmd", "warp"}, {"path", "/Player"}, {"position", kBehindSofa}})["ok"], true);
  Step(40);
  ASSERT_EQ(State("Locomotion"), "Cover Low Idle");
  Flinch(&turn);
  EXPECT_GT(turn, 12.0f);
  EXPECT_EQ(State("Locomotion"), "Cover Low Idle");
  EXPECT_LT(HipsHeight(), 0.65f) << "still down behind the cover";
}

TEST_F(CharacterStates, AnEnemyFlinchesAtAHitItLivesThrough) {
  GameObject* enemy = nullptr;
  for (int i = 0; i < 60 && !enemy; ++i) {  // the spawner sends the first ones in
    Step(30);
    const Json state = Run({{"cmd", "state"}});
    for (const Json& e : state["enemies"])
      if (e["alive"] == true) enemy = engine_.world().FindByPath(e["path"].get<std::string>());
  }
  ASSERT_NE(enemy, nullptr);
  Animator& a = *enemy->GetComponent<Animator>();
  const int reaction = a.GetLayerIndex("Reaction");
  auto state = [&] { return std::string(a.GetCurrentAnimatorStateInfo(reaction).name); };
  ASSERT_EQ(state(), "Idle");
  const float share = 0.01f * enemy->GetComponent<CharacterHealth>()->MaxHealth;
  ASSERT_EQ(Run({{"cmd", "hit"}, {"path", enemy->Path()}, {"damage", share}})["ok"], true);
  for (int i = 0; i < 10 && state() != "Flinch"; ++i) Step();  // a short fade in
  EXPECT_EQ(state(), "Flinch");
  Step(30);
  EXPECT_EQ(state(), "Idle");
  EXPECT_TRUE(enemy->GetComponent<CharacterMotor>()->IsAlive);
}

TEST_F(CharacterStates, AKillingHitFellsTheCharacterWithoutAFlinch) {
  Step(30);
  Shoot(2);
  for (int i = 0; i < 20; ++i) {
    Step();
    EXPECT_NE(State("Reaction"), "Flinch");
    EXPECT_FALSE(Anim().IsInTransition(Anim().GetLayerIndex("Reaction"))) << "nor fades to one";
  }
  EXPECT_FALSE(Motor().IsAlive);
  EXPECT_EQ(State("Locomotion"), "Death");
}

TEST_F(CharacterStates, TheScoresChangeShowsBesideTheScoreInRedForAPenalty) {
  Step(10);
  const Json score = Run({{"cmd", "get"},
                          {"path", "/GameManager"},
                          {"component", "ScoreManager"},
                          {"field", "numericScore"}});
  ASSERT_TRUE(score["value"].is_number());
  Run({{"cmd", "set"},
       {"path", "/GameManager"},
       {"component", "ScoreManager"},
       {"field", "numericScore"},
       {"value", score["value"].get<int>() - 300}});
  Step();
  GameObject* change = Shown("Score Change");
  ASSERT_NE(change, nullptr);
  const Text* text = change->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "-300");
  EXPECT_GT(text->color.r, 0.8f);
  EXPECT_LT(text->color.g, 0.5f);
  Step(90);  // 1.5 s: gone again
  EXPECT_FALSE(Active("Score Change"));
}

}  // namespace
}  // namespace lc
