#pragma once
// The motor test level with the enemy AI: a player standing at the origin, enemies carrying an
// AIController, their attributes and a gun; the player carries HeroAttributes and a controller.
#include <optional>

#include "game/ai/ai_controller.h"
#include "game/ai/gameplay_zone.h"
#include "game/ai/register_ai.h"
#include "game/core/enemy_attributes.h"
#include "game/core/hero_attributes.h"
#include "game/motor/mobile_controller.h"
#include "game/motor/register_gunplay.h"
#include "tests/game/motor/motor_test_world.h"

namespace lc::test {

struct EnemyStats {
  float accuracy = 50;
  int burstCount = 7;
  int burstRange = 4;
  int stamina = 6;
  int cover = 0;
};

class AITest : public MotorTest {
 protected:
  void SetUp() override {
    MotorTest::SetUp();
    RegisterGunplayComponents();
    RegisterAIComponents();
  }

  CharacterMotor& MakePlayer(const Vec3& position = Vec3(0)) {
    CharacterMotor& player =
        MakeCharacter("Hero", "Player", position, false, false, [this](CharacterMotor& m) {
          hero_ = &m.gameObject().AddComponent<HeroAttributes>();
          controller_ = &m.gameObject().AddComponent<MobileController>();
        });
    return player;
  }

  // An enemy at `position` holding weapon 1 of `type`, with the given attributes; with `spare`
  // it carries a weapon 2 of that type as well.
  AIController& MakeEnemy(const Vec3& position, const EnemyStats& s = {},
                          WeaponType type = WeaponType::Pistol,
                          std::optional<WeaponType> spare = std::nullopt) {
    AIController* ai = nullptr;
    MakeCharacter("Enemy", "Enemy", position, false, false, [&](CharacterMotor& m) {
      GameObject& go = m.gameObject();
      EnemyAttributes& a = go.AddComponent<EnemyAttributes>();
      a.SetAccuracy(s.accuracy);
      a.SetBurstCount(s.burstCount);
      a.SetBurstRange(s.burstRange);
      a.SetStamina(s.stamina);
      a.SetCover(s.cover);
      ai = &go.AddComponent<AIController>();
      ai->Fighting.WeaponToUse = 1;
      GiveGun(m, type);
      if (spare) GiveGun(m, *spare);
    });
    return *ai;
  }

  static CharacterMotor& MotorOf(AIController& ai) {
    return *ai.gameObject().GetComponent<CharacterMotor>();
  }

  // Steps until the enemy's gun is in hand and ready (at most two seconds).
  void UntilGunReady(AIController& ai) {
    for (int i = 0; i < 120 && !MotorOf(ai).IsGunReady(); ++i) Step();
    ASSERT_TRUE(MotorOf(ai).IsGunReady());
  }

  // A HUD zone object named `name` (no collider: nothing is inside it).
  GameplayZone& MakeZone(const std::string& name) {
    return world().CreateObject(name).AddComponent<GameplayZone>();
  }

  HeroAttributes* hero_ = nullptr;
  MobileController* controller_ = nullptr;  // HasMovement: the pad is held
};

}  // namespace lc::test
