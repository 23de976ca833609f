// Character health, and the enemy types handing their grade's values to EnemyAttributes.
#include "engine/core/log.h"
#include "game/core/enemy_attributes.h"
#include "game/spawning/enemy_henchman_types.h"
#include "tests/game/motor/motor_test_world.h"

namespace lc::test {
namespace {

// Stands in for the match's end on the hero's own object: it is a Behaviour so that AddComponent
// takes it, and a MotorMatchEnd so that it can receive the killer. The Ref starts empty, so a test
// can tell "no killer recorded yet" from "this object did it".
class FakeMatchEnd final : public Behaviour, public MotorMatchEnd {
 public:
  Ref<GameObject> killer;
  void RecordKiller(GameObject* attacker) override { killer.Set(attacker); }
};

// Reads the enemy's cover chance on its own first frame, as the enemy AI does.
class CoverChanceReader final : public Behaviour {
 public:
  // The starting -1 shows that Start has not run, so a reader that never started is not mistaken
  // for one that read a cover chance of 0.
  int seen = -1;
  // The value is taken once and not refreshed, which makes the result depend on what
  // EnemyAttributes holds at that very moment. The same object must carry EnemyAttributes, as the
  // pointer is used unchecked.
  void Start() override { seen = GetComponent<EnemyAttributes>()->Cover(); }
};

// Gives hero and enemy different numbers in the tuning record, so a character that read the wrong
// tag's values fails its comparison.
class HealthTest : public MotorTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, so nothing it does to the tuning record can overwrite the
    // values written below.
    MotorTest::SetUp();
    auto& r = ComponentRegistry::Instance();
    r.Register<FakeMatchEnd, Behaviour>("FakeMatchEnd");
    r.Register<CoverChanceReader, Behaviour>("CoverChanceReader");
    stats_->heroHealth = 3;
    stats_->heroMaxHealth = 5;
    stats_->heroRegeneration = 1;
    stats_->enemyHealth = 7;
    stats_->enemyMaxHealth = 8;
    stats_->enemyRegeneration = 2;
  }
  // Builds a character whose own values (50, 60, 0) differ from the tuning record's. A "Player" or
  // "Enemy" gets the record's values with the next Step, while another tag keeps these. Tests
  // therefore step once before they rely on a value, and change the record before that step. The
  // MessageCounter lets them count death messages.
  CharacterHealth& Make(const std::string& tag) {
    GameObject& go = world().CreateObject(tag + " character");
    go.SetTag(tag);
    go.AddComponent<MessageCounter>();
    auto& health = go.AddComponent<CharacterHealth>();
    health.Health = 50;
    health.MaxHealth = 60;
    health.Regeneration = 0;
    return health;
  }
  // The hit names its target separately from the object it is later sent to, so a test can deliver
  // a hit meant for somebody else. Without an attacker the hit carries a null one.
  static Hit HitOn(CharacterHealth& h, float damage, GameObject* attacker = nullptr) {
    Hit hit;
    hit.Damage = damage;
    hit.Target.Set(&h.gameObject());
    hit.Attacker.Set(attacker);
    return hit;
  }
};

TEST_F(HealthTest, ValuesComeFromTheTuningRecordByTag) {
  struct Case {
    std::string tag;
    float health, max, regeneration;
  };
  // The last row repeats the numbers Make writes, because a character without a known tag keeps
  // its own.
  const Case cases[] = {{"Player", 3, 5, 1}, {"Enemy", 7, 8, 2}, {"Untagged", 50, 60, 0}};
  // Taken before the characters exist, so that lines logged by earlier code are not counted.
  const std::uint64_t logStart = log::NextIndex();
  std::vector<CharacterHealth*> made;
  for (const Case& c : cases) made.push_back(&Make(c.tag));
  Step();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].tag);
    EXPECT_FLOAT_EQ(made[i]->MaxHealth, cases[i].max);
    EXPECT_FLOAT_EQ(made[i]->Regeneration, cases[i].regeneration);
  }
  int warned = 0;
  // Each comparison adds 0 or 1. Three characters start, but only the untagged one may warn, hence
  // a total of 1.
  for (const auto& line : log::Since(logStart))
    warned += line.text == "Some entity is using class CharacterHealth without proper tags.";
  EXPECT_EQ(warned, 1);
}

TEST_F(HealthTest, RegenerationStaysWithinZeroAndMaxButDamageGoesBelowZero) {
  CharacterHealth& up = Make("Untagged");
  CharacterHealth& down = Make("Untagged");
  Step();
  // Set after the first step, so the start values cannot replace them. Both characters begin 0.1
  // from a bound and regenerate towards it at a rate of 30, so without the limits ten frames would
  // carry them past 60 and below 0.
  up.Health = 59.9f;
  up.Regeneration = 30;
  down.Health = 0.1f;
  down.Regeneration = -30;
  Frames(10);
  EXPECT_FLOAT_EQ(up.Health, 60);
  EXPECT_FLOAT_EQ(down.Health, 0);

  // Must precede the step in which the new enemy reads the record; with regeneration at 0 the
  // health changes through hits alone and the sums below are exact.
  stats_->enemyRegeneration = 0;
  CharacterHealth& hit = Make("Enemy");
  Step();
  hit.OnHit(HitOn(hit, 10));
  // 7 - 10 gives -3: the lower bound of zero belongs to regeneration and does not apply to damage.
  EXPECT_FLOAT_EQ(hit.Health, 7 - 10);
  EXPECT_EQ(hit.GetComponent<MessageCounter>()->dead, 1);
  hit.OnHit(HitOn(hit, 10));  // no health left: nothing more
  // A second hit that counted would leave -13 and a second death message.
  EXPECT_FLOAT_EQ(hit.Health, -3);
  EXPECT_EQ(hit.GetComponent<MessageCounter>()->dead, 1);
}

TEST_F(HealthTest, OnlyHitsAimedAtTheCharacterCount) {
  stats_->enemyRegeneration = 0;
  CharacterHealth& target = Make("Enemy");
  CharacterHealth& other = Make("Enemy");
  Step();
  // The message reaches the target's object, but the hit names the other character, so the health
  // stays at 7. The next hit names the target itself and leaves 7 - 5 = 2.
  target.gameObject().SendMessage(kOnHit, HitOn(other, 5));
  EXPECT_FLOAT_EQ(target.Health, 7);
  target.gameObject().SendMessage(kOnHit, HitOn(target, 5));
  EXPECT_FLOAT_EQ(target.Health, 2);
}

TEST_F(HealthTest, PlayersKillerGoesToTheMatchEnd) {
  CharacterHealth& hero = Make("Player");
  auto& matchEnd = hero.gameObject().AddComponent<FakeMatchEnd>();
  GameObject& shooter = world().CreateObject("Shooter");
  Step();
  // 3 - 1 leaves 2, so there is no killer yet; the next 5 take it to -3 and the shooter is
  // recorded. No step runs in between, so the hero's regeneration of 1 cannot shift these numbers.
  hero.Deal(1, &shooter);
  EXPECT_FALSE(matchEnd.killer);
  hero.Deal(5, &shooter);
  EXPECT_EQ(matchEnd.killer.Get(), &shooter);
  EXPECT_EQ(hero.GetComponent<MessageCounter>()->dead, 1);
}

// ---------------------------------------------------------------- enemy types

class EnemyTypeTest : public HealthTest {
 protected:
  // An enemy copy as a template holds it: inactive until spawned.
  template <class Type>
  GameObject& MakeEnemy(bool readerFirst = false) {
    GameObject& go = world().CreateObject("Enemy");
    // Switched off before any component is added, so none of them starts until the test activates
    // the finished object.
    go.SetActive(false);
    go.SetTag("Enemy");
    go.AddComponent<CharacterMotor>();
    // The reader goes in either ahead of both EnemyAttributes and the type component or behind
    // them, which lets a test try both start orders.
    if (readerFirst) go.AddComponent<CoverChanceReader>();
    go.AddComponent<EnemyAttributes>();
    go.AddComponent<Type>();
    if (!readerFirst) go.AddComponent<CoverChanceReader>();
    return go;
  }
};

TEST_F(EnemyTypeTest, CorporalGetsTheNormalGrade) {
  GameObject& enemy = MakeEnemy<EnemyHenchmanCorporalType>();
  enemy.SetActive(true);
  Step();
  const auto& a = *enemy.GetComponent<EnemyAttributes>();
  EXPECT_FLOAT_EQ(a.Accuracy(), stats_->enemyNormalAccuracy);
  EXPECT_FLOAT_EQ(a.Defense(), stats_->enemyNormalDefense);
  EXPECT_FLOAT_EQ(a.TopSpeed(), stats_->enemyNormalSpeed);
  // The grade's speed has to reach the motor as well as the attributes, since the motor keeps its
  // own copy in motorSpeed.
  EXPECT_FLOAT_EQ(enemy.GetComponent<CharacterMotor>()->motorSpeed, stats_->enemyNormalSpeed);
  EXPECT_EQ(a.HeadArmor(), stats_->enemyNormalHeadArmor);
  EXPECT_EQ(a.BodyArmor(), stats_->enemyNormalBodyArmor);
  EXPECT_EQ(a.Cover(), stats_->enemyNormalCoverChance);
  EXPECT_EQ(a.CombatSkill(), stats_->enemyNormalCQC);
  EXPECT_EQ(a.CounterSkill(), stats_->enemyNormalCounter);
  EXPECT_EQ(a.Stamina(), stats_->enemyNormalStamina);
  EXPECT_EQ(a.BurstCount(), stats_->enemyNormalBurstCount);
  EXPECT_EQ(a.BurstRange(), stats_->enemyNormalBurstRange);
  EXPECT_EQ(a.Rank(), EnemyRanks::Corporal);
  EXPECT_EQ(a.Type(), EnemyTypes::Henchman);
  EXPECT_FLOAT_EQ(enemy.GetComponent<EnemyHenchmanCorporalType>()->GetTraversalSpeed(),
                  stats_->enemyNormalTraversal);
}

TEST_F(EnemyTypeTest, EachRankReadsItsGrade) {
  // The five speeds lie exactly 1 apart and are set before any enemy is activated, so a speed
  // identifies the grade it came from.
  stats_->enemyBadSpeed = 1.5f;
  stats_->enemyPoorSpeed = 2.5f;
  stats_->enemyNormalSpeed = 3.5f;
  stats_->enemyGoodSpeed = 4.5f;
  stats_->enemyGreatSpeed = 5.5f;
  // The order must follow the EnemyRanks values, because the loop casts the index to a rank. Index
  // 3, for example, is the sergeant, expected at 1.5 + 3 = 4.5, the good grade's speed.
  GameObject* enemies[] = {
      &MakeEnemy<EnemyHenchmanPrivateType>(), &MakeEnemy<EnemyHenchmanSpecialistType>(),
      &MakeEnemy<EnemyHenchmanCorporalType>(), &MakeEnemy<EnemyHenchmanSergeantType>(),
      &MakeEnemy<EnemyHenchmanVeteranType>()};
  for (GameObject* e : enemies) e->SetActive(true);
  Step();
  for (int i = 0; i < 5; ++i) {
    const auto& a = *enemies[i]->GetComponent<EnemyAttributes>();
    EXPECT_EQ(a.Rank(), static_cast<EnemyRanks>(i));
    EXPECT_FLOAT_EQ(a.TopSpeed(), 1.5f + i);
  }
}

TEST_F(EnemyTypeTest, TierValueIsThereForAReaderThatStartsFirst) {
  for (bool readerFirst : {true, false}) {
    GameObject& enemy = MakeEnemy<EnemyHenchmanVeteranType>(readerFirst);
    enemy.SetActive(true);
    Step();
    // With the reader first, this holds only if the grade's cover chance is already available when
    // the earliest Start asks for it.
    EXPECT_EQ(enemy.GetComponent<CoverChanceReader>()->seen, stats_->enemyGreatCoverChance)
        << "reader first: " << readerFirst;
  }
}

TEST_F(EnemyTypeTest, ValuesAreReadOnceAndKeptWhenPooledAndSpawnedAgain) {
  GameObject& enemy = MakeEnemy<EnemyHenchmanPrivateType>();
  enemy.SetActive(true);
  Step();
  // Changed after the first activation, so a later re-read, whether in the next frame or on
  // respawn, would show up as 99.
  stats_->enemyBadAccuracy = 99;
  Step();
  enemy.SetActive(false);  // back in the pool
  Step();
  enemy.SetActive(true);  // spawned again
  Step();
  // A literal is needed here, as the record's own field no longer holds the value the enemy first
  // read.
  EXPECT_FLOAT_EQ(enemy.GetComponent<EnemyAttributes>()->Accuracy(), 33.3f);
}

TEST_F(EnemyTypeTest, SetTopSpeedMovesIntoTheMotorAtOnce) {
  GameObject& enemy = MakeEnemy<EnemyHenchmanPrivateType>();
  enemy.SetActive(true);
  Step();
  // No step follows before the check, so the call itself has to pass the speed on to the motor.
  enemy.GetComponent<EnemyAttributes>()->SetTopSpeed(5);
  EXPECT_FLOAT_EQ(enemy.GetComponent<CharacterMotor>()->motorSpeed, 5);
}

}  // namespace
}  // namespace lc::test
