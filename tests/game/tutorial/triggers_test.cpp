// The tutorial's triggers: the progress listener's nine checks, the movement flags and their
// listener, the stop flag's rings, and the floor switcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/capsule_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/ai/ai_controller.h"
#include "game/tutorial/flag_deactivation.h"
#include "game/tutorial/flags_listener.h"
#include "game/tutorial/floor_activation.h"
#include "game/tutorial/stop_circle_toggle.h"
#include "game/tutorial/stop_flag_listener.h"
#include "game/tutorial/tutorial_bullet_listener.h"
#include "game/tutorial/tutorial_colors.h"
#include "tests/game/tutorial/tutorial_test_world.h"

namespace lc::test {
namespace {

using Check = TutorialBulletListener;

class TriggersTest : public TutorialTest {
 protected:
  // A "Player"-tagged collider that the trigger handlers are handed, as physics would.
  Collider& PlayerCollider() {
    GameObject& go = world().CreateObject("Player Body");
    go.SetTag("Player");
    go.transform().SetPosition(Vec3(40, 0, 40));
    return go.AddComponent<CapsuleCollider>();
  }
  Collider& OtherCollider() {
    GameObject& go = world().CreateObject("Crate");
    go.transform().SetPosition(Vec3(-40, 0, -40));
    return go.AddComponent<CapsuleCollider>();
  }
};

TEST_F(TriggersTest, TheProgressChecksFireInOrderOnceEachAndTwoCanFireInOneFrame) {
  CharacterMotor& hero = MakeCharacter("Hero", "Player", Vec3(0), false, false,
                                       [](CharacterMotor& m) { m.CurrentWeapon = 1; });
  Gun& rifle = GiveGun(hero, WeaponType::Rifle);
  rifle.fireMode = WeaponFireMode::SelectFire;
  GameObject& enemy = world().CreateObject("Enemy");
  enemy.SetActive(false);  // read, never run
  auto& ai = enemy.AddComponent<AIController>();
  auto& enemyMotor = enemy.AddComponent<CharacterMotor>();

  TutorialManager& d = MakeDirector();
  d.enemy = &enemy;
  Step();
  Advance(d, "StartShootTutorial");
  Text& counter = world().CreateObject("Ammo Counter").AddComponent<Text>();
  auto& listener = d.gameObject().AddComponent<TutorialBulletListener>();
  listener.bulletCounter.Set(&counter);
  listener.heroMotor.Set(&hero);
  const auto show = [&](const char* text) {
    counter.SetText(text);
    Step();
  };
  const auto panel = [&] {
    const auto shown = Shown(d);
    return shown.size() == 1 ? shown[0] : std::to_string(shown.size()) + " panels";
  };

  // Readings out of turn: a 30 before the first check, a placeholder, full-automatic fire before
  // the reload check.
  show("30");
  show("-- / --");
  rifle.currentFireMode = WeaponCurrentFireMode::FullAutomatic;
  show("30");
  EXPECT_EQ(panel(), "shootExplanationPanel");
  const int before = Criticals();

  show("25");
  EXPECT_EQ(panel(), "ammoCounterPanel");
  d.StartReloadTutorialIntro();  // the counter panel's button
  show("24");
  // The reload reading, with the gun already in full-automatic fire: checks 2 and 3 together.
  show("30");
  EXPECT_TRUE(listener.done(Check::kReload) && listener.done(Check::kAutoFire));
  EXPECT_EQ(panel(), "automaticFireShootPanel");
  show("25");  // a later 25 does nothing
  EXPECT_EQ(panel(), "automaticFireShootPanel");
  show("0");
  EXPECT_EQ(panel(), "pistolPanel");
  rifle.currentFireMode = WeaponCurrentFireMode::SemiAutomatic;
  Step();
  EXPECT_EQ(panel(), "armorPanel");
  d.StartAbilityTutorialIntro();  // the armour panel's button
  hero.inDodge = true;
  Step();
  EXPECT_TRUE(listener.done(Check::kAbility));
  EXPECT_EQ(panel(), "abilityPanel") << "the dodge has started, not ended";
  hero.inDodge = false;
  Step();
  EXPECT_EQ(panel(), "locatorPanel");
  d.StartEnemyAimIntro();  // the locator panel's button
  Step();
  EXPECT_EQ(panel(), "pursuitPanel");
  ai.isVisible = true;
  Step();
  EXPECT_EQ(panel(), "enemyAimPanel");
  d.StartEnemyKillIntro();
  enemyMotor.IsAlive = false;
  Step();
  EXPECT_EQ(panel(), "symbolPanel");

  // Eight steps entered by the checks (check 6 enters none) and four by buttons, once each.
  for (int c = 0; c < Check::kCheckCount; ++c) EXPECT_TRUE(listener.done(Check::Check(c)));
  show("25");
  show("30");
  show("0");
  EXPECT_EQ(panel(), "symbolPanel");
  EXPECT_EQ(Criticals() - before, 8 + 4);
}

TEST_F(TriggersTest, FlagsCrossedInAnyOrderEndTheMovementLessonOnceAndTurnGray) {
  TutorialManager& d = MakeDirector();
  GameObject& parent = world().CreateObject("Move Flags");
  parent.SetActive(false);
  auto& flagsListener = parent.AddComponent<FlagsListener>();
  flagsListener.mgn.Set(&d);
  std::vector<FlagDeactivation*> flags;
  for (int i = 0; i < 3; ++i) {
    GameObject& flag = world().CreateObject("Flag");
    flag.transform().SetParent(&parent.transform(), false);
    flag.AddComponent<MeshRenderer>();
    GameObject& ring = world().CreateObject("Ring");
    ring.AddComponent<SpriteRenderer>().color = Vec4(1);
    auto& f = flag.AddComponent<FlagDeactivation>();
    f.circle = &ring;
    flags.push_back(&f);
  }
  parent.SetActive(true);
  Step();
  Advance(d, "MoveOutroDone");
  EXPECT_EQ(flags[0]->circle->GetComponent<SpriteRenderer>()->color, tutorial::kGreen);

  // A flag turns 45 degrees a second about its up axis.
  const float yaw = flags[0]->transform().eulerAngles().y;
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_NEAR(flags[0]->transform().eulerAngles().y - yaw, 45, 0.5);

  Collider& player = PlayerCollider();
  const int before = Criticals();
  flags[0]->OnTriggerEnter(OtherCollider());
  EXPECT_FALSE(flags[0]->crossed) << "only the player crosses a flag";
  for (int i : {2, 0}) {
    flags[static_cast<std::size_t>(i)]->OnTriggerEnter(player);
    Step();
  }
  EXPECT_EQ(Shown(d), std::vector<std::string>{}) << "one flag is left";
  flags[1]->OnTriggerEnter(player);
  Step();
  Step();
  EXPECT_EQ(Shown(d), std::vector<std::string>{"moveStopPanel"});
  EXPECT_EQ(Criticals() - before, 3 + 1) << "each flag, then the step once";
  for (FlagDeactivation* f : flags) {
    EXPECT_FALSE(f->GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(f->circle->GetComponent<SpriteRenderer>()->color, tutorial::kGray);
  }

  // Reactivated, the flags stand again, uncrossed and green.
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_FALSE(flagsListener.moveTutorialDone);
  for (FlagDeactivation* f : flags) {
    EXPECT_FALSE(f->crossed);
    EXPECT_TRUE(f->GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(f->circle->GetComponent<SpriteRenderer>()->color, tutorial::kGreen);
  }
}

TEST_F(TriggersTest, AFlagListenerWithoutFlagsNeverReports) {
  TutorialManager& d = MakeDirector();
  auto& listener = world().CreateObject("No Flags").AddComponent<FlagsListener>();
  listener.mgn.Set(&d);
  Step();
  Step();
  EXPECT_FALSE(listener.moveTutorialDone);
  EXPECT_EQ(Shown(d), std::vector<std::string>{"introPanel"});
}

TEST_F(TriggersTest, AStopFlagFillsItsRingsWhileStoodInAndSendsItsStepOnce) {
  TutorialManager& d = MakeDirector();
  Step();
  Advance(d, "MoveTutorialDone");
  GameObject& go = world().CreateObject("Stop Flag");
  go.SetActive(false);
  auto& stop = go.AddComponent<StopFlagListener>();
  stop.innerTimeToStay = 0.5f;
  stop.middleTimeToStay = 1.0f;
  stop.outerTimeToStay = 1.5f;
  stop.eventName = "StopTutorialOutroDone";
  stop.mgn.Set(&d);
  std::vector<StopCircleToggle*> rings;
  for (Ref<StopCircleToggle>* field : {&stop.inner, &stop.middle, &stop.outer}) {
    GameObject& ring = world().CreateObject("Ring");
    ring.transform().SetParent(&go.transform(), false);
    ring.AddComponent<SpriteRenderer>().color = tutorial::kGray;
    auto& toggle = ring.AddComponent<StopCircleToggle>();
    field->Set(&toggle);
    rings.push_back(&toggle);
  }
  go.SetActive(true);
  Step();
  const auto lit = [&] {
    std::string out;
    for (StopCircleToggle* r : rings) out += r->IsOn() ? 'G' : '-';
    return out;
  };
  const auto stay = [&](float seconds) { Seconds(seconds); };

  // Any collider starts the timer; leaving early sends nothing and grays every ring.
  Collider& crate = OtherCollider();
  stop.OnTriggerEnter(crate);
  stay(0.75f);
  EXPECT_EQ(lit(), "G--");
  stop.OnTriggerExit(crate);
  EXPECT_EQ(lit(), "---");
  stay(2);
  EXPECT_EQ(Shown(d), std::vector<std::string>{"moveStopPanel"});

  // The timer starts again on the next entry.
  Collider& player = PlayerCollider();
  stop.OnTriggerEnter(player);
  stay(1.25f);
  EXPECT_EQ(lit(), "GG-");
  const int before = Criticals();
  stay(0.5f);
  EXPECT_EQ(lit(), "GGG");
  EXPECT_TRUE(stop.completed);
  EXPECT_EQ(Shown(d), std::vector<std::string>{"coverPanel"});
  EXPECT_EQ(Criticals() - before, 2) << "the flag's and the step's";
  stay(3);
  EXPECT_EQ(Criticals() - before, 2) << "sent once per activation";
}

TEST_F(TriggersTest, EnteringTheThirdOfFiveStoreysHidesAboveAndTwoBelowAndShowsItself) {
  std::vector<GameObject*> storeys;
  std::vector<FloorActivation*> switches;
  for (int i = 0; i < 5; ++i) {
    GameObject& storey = world().CreateObject("Storey " + std::to_string(i + 1));
    storey.SetTag("Floor");
    GameObject& slab = world().CreateObject("Slab");
    slab.transform().SetParent(&storey.transform(), false);
    slab.AddComponent<MeshRenderer>();
    GameObject& trigger = world().CreateObject("Trigger");
    trigger.transform().SetParent(&storey.transform(), false);
    switches.push_back(&trigger.AddComponent<FloorActivation>());
    storeys.push_back(&storey);
  }
  for (int i = 0; i < 5; ++i) {
    if (i > 0) switches[static_cast<std::size_t>(i)]->lowerFloor = storeys[i - 1];
    if (i < 4) switches[static_cast<std::size_t>(i)]->upperFloor = storeys[i + 1];
  }
  Step();
  const auto drawn = [&] {
    std::string out;
    for (GameObject* s : storeys)
      out += s->GetComponentInChildren<MeshRenderer>(true)->enabled() ? '#' : '.';
    return out;
  };
  switches[2]->SwitchFloor(false);
  ASSERT_EQ(drawn(), "##.##");

  switches[2]->OnTriggerEnter(OtherCollider());
  EXPECT_EQ(drawn(), "##.##") << "only the player switches storeys";
  switches[2]->OnTriggerEnter(PlayerCollider());
  EXPECT_EQ(drawn(), ".##..");
  // The storey below hid itself and those under it; the upper chain shows again one by one.
  switches[1]->HideLowerFloors();
  EXPECT_EQ(drawn(), "..#..");
  switches[4]->ShowFloor();
  switches[3]->HideUpperFloors();
  EXPECT_EQ(drawn(), "..#..");
}

}  // namespace
}  // namespace lc::test
