// Every enemy template in content loads, wakes and carries what the spawner relies on.
#include "engine/data/content.h"
#include "engine/data/instantiate.h"
#include "engine/data/prefab.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_controller.h"
#include "game/ai/register_ai.h"
#include "game/audio/character_sounds.h"
#include "game/motor/gun.h"
#include "game/spawning/enemy_base_type.h"
#include "tests/game/spawning_live/spawn_test_level.h"

namespace lc::test {
namespace {

// The content templates carry an AIController, so the AI components are registered on top of what
// the spawn level sets up.
class EnemyTemplatesTest : public SpawnTest {
 protected:
  void SetUp() override {
    SpawnTest::SetUp();
    RegisterAIComponents();
  }
};

TEST_F(EnemyTemplatesTest, EachTypeAndRankHasATemplateOfThatRank) {
  for (std::string_view type : {"Thug", "Henchman", "Bodyguard", "Officer", "Soldier"}) {
    for (int r = 0; r < kEnemyRankCount; ++r) {
      // The same index gives the rank and its name, so the names must be in enum order. For Thug
      // and r = 4 the name is ThugVeteran, loaded from content/prefabs/Enemies/ThugVeteran.json.
      const EnemyRanks rank = static_cast<EnemyRanks>(r);
      const std::string name =
          std::string(type) + std::string(EnumNames<EnemyRanks>::names[static_cast<size_t>(r)]);
      SCOPED_TRACE(name);
      std::string error;
      auto prefab = data::Prefab::Load(
          std::string(LC_SOURCE_DIR) + "/content/prefabs/Enemies/" + name + ".json", name, error);
      ASSERT_TRUE(prefab) << error;
      GameObject* enemy = data::Instantiate(*prefab);
      ASSERT_TRUE(enemy);
      // The template gets a frame in the world before its components are examined.
      Step();

      EXPECT_TRUE(enemy->CompareTag("Enemy"));
      const auto* typeComponent = enemy->GetComponent<EnemyBaseType>();
      ASSERT_TRUE(typeComponent);
      // The rank is held twice, by the type component and by EnemyAttributes, and both must agree
      // with the file name.
      EXPECT_EQ(typeComponent->RankValue(), rank);
      EXPECT_EQ(enemy->GetComponent<EnemyAttributes>()->Rank(), rank);
      EXPECT_TRUE(enemy->GetComponent<AIController>());
      EXPECT_TRUE(enemy->GetComponent<NavMeshAgent>());
      EXPECT_TRUE(enemy->GetComponent<CapsuleCollider>());
      EXPECT_TRUE(enemy->GetComponent<CharacterHealth>());
      EXPECT_TRUE(enemy->GetComponent<CharacterSounds>());
      const auto& motor = *enemy->GetComponent<CharacterMotor>();
      // The order matters as well as the count: CurrentWeapon numbers weapons from 1, so 1 means
      // the pistol and 2 the rifle. The assertion also guards the two index reads that follow.
      ASSERT_EQ(motor.Weapons.size(), 2u);
      EXPECT_EQ(motor.Weapons[0].Type, WeaponType::Pistol);
      EXPECT_EQ(motor.Weapons[1].Type, WeaponType::Rifle);
      for (const WeaponDescription& w : motor.Weapons) {
        ASSERT_TRUE(w.Item);
        EXPECT_TRUE(w.Item->GetComponent<Gun>());
        EXPECT_TRUE(w.Holster);
      }
      // Removed before the next template loads, so that the templates are tested one at a time.
      world().Destroy(*enemy);
      Step();
    }
  }
}

}  // namespace
}  // namespace lc::test

namespace lc::test {
namespace {

// The spawner's five lists as a level writes them, naming the templates by asset name.
TEST_F(EnemyTemplatesTest, SpawnerListsNameTheTemplatesByAssetName) {
  // Asset names such as Enemies/OfficerVeteran are resolved against this root, so it is set before
  // the spawner is instantiated.
  data::Content::Current().SetRoot(std::string(LC_SOURCE_DIR) + "/content");
  nlohmann::json spawn = {{"type", "EnemySpawn"}, {"levelEnemyType", "Officer"}};
  for (std::string type : {"Thug", "Henchman", "Bodyguard", "Officer", "Soldier"}) {
    nlohmann::json list = nlohmann::json::array();
    for (std::string_view rank : EnumNames<EnemyRanks>::names)
      list.push_back({{"Rank", rank}, {"EnemyObject", "Enemies/" + type + std::string(rank)}});
    // The key is the spawner's own field name, for example OfficerEnemies. Entries follow rank
    // order, which is why index 4 is the Veteran below.
    spawn[type + "Enemies"] = list;
  }
  data::Prefab prefab("Spawner", "Spawner.json",
                      {{"name", "Spawner"}, {"components", nlohmann::json::array({spawn})}});
  GameObject* object = data::Instantiate(prefab);
  ASSERT_TRUE(object);
  const EnemySpawn& spawner = *object->GetComponent<EnemySpawn>();
  ASSERT_EQ(spawner.OfficerEnemies.size(), 5u);
  EXPECT_EQ(spawner.OfficerEnemies[4].Rank, EnemyRanks::Veteran);
  ASSERT_TRUE(spawner.OfficerEnemies[4].EnemyObject);
  // Reading the name from the template's own JSON proves that the reference led to the right file.
  // A template without a name yields an empty string and fails the comparison.
  EXPECT_EQ(spawner.OfficerEnemies[4].EnemyObject->root().value("name", ""), "OfficerVeteran");
}

}  // namespace
}  // namespace lc::test
