// The motor's designer fields as a character prefab gives them, and a bad one reported.
#include "engine/core/log.h"
#include "engine/data/instantiate.h"
#include "tests/game/motor/motor_test_world.h"

namespace lc::test {
namespace {

class MotorDataTest : public MotorTest {
 protected:
  // Builds the hero prefab with the weapon type patched in, so one text serves both a valid and an
  // invalid type. The patch path counts components from zero: index 2 is CharacterMotor, and
  // reordering the list would send the value elsewhere. The "add" operation creates the Type
  // member, which the text leaves out.
  static nlohmann::json Hero(const nlohmann::json& weaponType) {
    return nlohmann::json::parse(R"({
      "name": "Hero", "tag": "Player",
      "components": [
        {"type": "Rigidbody"}, {"type": "CapsuleCollider"},
        {"type": "CharacterMotor", "CurrentWeapon": 1, "motorSpeed": 5,
         "Weapons": [{"Item": "/Hero/Pistol", "Holster": "/Hero/Holster"}],
         "CoverSettings": {"TallThreshold": 1.4}, "ClimbSettings": {"VaultDuration": 0.5}},
        {"type": "CharacterHealth", "MaxHealth": 3}],
      "children": [
        {"name": "Pistol", "components": [{"type": "Gun", "ClipSize": 6, "fireMode": "SelectFire"}]},
        {"name": "Holster"}]
    })")
        .patch(nlohmann::json::array(
            {{{"op", "add"}, {"path", "/components/2/Weapons/0/Type"}, {"value", weaponType}}}));
  }
};

TEST_F(MotorDataTest, CharacterPrefabFillsTheMotorBeforeItWakes) {
  data::Prefab prefab("Hero", "Hero.json", Hero("Rifle"));
  GameObject* hero = data::Instantiate(prefab);
  ASSERT_TRUE(hero);
  Step();
  const auto& motor = *hero->GetComponent<CharacterMotor>();
  // Stops the test here if the list is empty, since the next line indexes it.
  ASSERT_EQ(motor.Weapons.size(), 1u);
  EXPECT_EQ(motor.Weapons[0].Type, WeaponType::Rifle);
  EXPECT_FLOAT_EQ(motor.motorSpeed, 5);
  EXPECT_FLOAT_EQ(motor.CoverSettings.TallThreshold, 1.4f);
  EXPECT_FLOAT_EQ(motor.ClimbSettings.VaultDuration, 0.5f);
  // CurrentWeapon 1 selects Weapons[0], so the count starts at one. The gun is found through the
  // path "/Hero/Pistol", which names a child of the same prefab.
  ASSERT_TRUE(motor.GetGun());
  EXPECT_EQ(motor.GetGun()->ClipSize, 6);
  // A gun set to SelectFire begins in semi-automatic mode.
  EXPECT_EQ(motor.GetGun()->GetCurrentFireMode(), WeaponCurrentFireMode::SemiAutomatic);
  EXPECT_FALSE(hero->transform().Find("Holster")->gameObject().activeSelf());  // weapon out
}

TEST_F(MotorDataTest, UnknownWeaponTypeIsAnErrorNamingTheField) {
  const std::uint64_t logStart = log::NextIndex();
  data::Prefab prefab("Hero", "Hero.json", Hero("Shotgun"));
  // One bad field makes the whole instantiation fail with null; no half-filled hero is returned.
  EXPECT_EQ(data::Instantiate(prefab), nullptr);
  bool named = false;
  // Field and bad value must appear in the same log line; two separate lines would not do.
  for (const auto& line : log::Since(logStart))
    named = named || (line.text.find("Weapons") != std::string::npos &&
                      line.text.find("Shotgun") != std::string::npos);
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace lc::test
