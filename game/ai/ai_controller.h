#pragma once
// An enemy's brain. Enemies do not aim and miss by physics: a targeting meter (0 to 100) fills
// while the enemy can engage the player and drains while it cannot. The meter turns the aim
// away from the player less as it fills, starts bursts that are meant to miss at each of its
// steps when the player moves or shelters, and decides the one shot that hits once it is full.
// The movement half walks the enemy toward the player, stops it to fight, rests it and moves it
// to fresh spots around the player while it is on screen.
//
// The motor on the same object takes its walking input from AgentMovement() and calls Stop()
// when the enemy dies; the gun asks CheckPlayerHit() for each enemy shot and aims it at Target().
// Its sight line to the player and the cover line behind the player are cast with every other
// enemy's before the frame's first Update, on the worker threads (ai_sight_queries.cpp), and read
// by its Update.
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "engine/physics/query_pass.h"
#include "game/ai/ai_settings.h"
#include "game/ai/player_readings.h"
#include "game/motor/character_movement.h"
#include "game/motor/cover.h"
#include "game/motor/gun.h"
#include "game/motor/motor_hooks.h"
#include "game/motor/query_stamp.h"

namespace lc {

template <class T>
class TypeBuilder;
class CapsuleCollider;
class CharacterMotor;
class EnemyAttributes;
class GameplayStats;
class GameplayZone;
class HeroAttributes;
class MobileController;
class NavMeshAgent;
class Renderer;

class AIController : public Behaviour,
                     public MotorAIDriver,
                     public GunAIShooter,
                     public PhysicsQueryClient {
 public:
  static constexpr double kNever = -std::numeric_limits<double>::infinity();
  static constexpr double kForever = std::numeric_limits<double>::infinity();

  // ---- designer settings
  AIBehaviourSettings Behaviour;
  AIFightingSettings Fighting;
  AICharacterDistanceSettings CharacterDistances;
  AICoverSettings Cover;
  AIViewSettings View;
  AIBurstSettings WalkingBursts;
  AICoverBurstSettings CoveredApproachBursts{2, 1.2f, 0.9f, 0.35f, 0.35f};
  AICoverBurstSettings CoveredFightingBursts{4, 1.2f, 0.9f, 0.5f, 0.5f};
  std::uint32_t environmentLayer = 0;  // the level's geometry, for placement
  // Designer value: the layers the sight ray ignores; inverted on the first frame.
  std::uint32_t enemyVisibilityMask = 0;

  // ---- state read and written by the gun, the spawner and the HUD
  Ref<GameObject> MissTarget;  // what the last aiming ray struck; a missing shot strikes it
  bool isVisible = false;      // the enemy's renderers are on
  CharacterMovement agentMovement;
  int coverChance = 0;     // percent
  int burstCountGoal = 0;  // shots left in this burst; the gun takes one per shot
  int timesFired = 0;      // meter steps already answered
  float offscreenAccuracyModifier = 1;
  AIState _state = AIState::none;
  bool visible = false;  // on screen in the visible zone and seeing the player
  bool canSeePlayer = false;
  bool insidePlacementZone = false;

  // ---- engine lifecycle
  // Sizes the scratch lists when the pool makes the copy, not at its first spawn during play.
  AIController();
  void Start() override;
  void Update() override;

  // ---- targeting
  const Vec3& Target() const { return _currentTarget; }
  float GetProgress() const { return _progress; }
  void ResetProgress(bool resetFireCount);
  // Presets the meter (scripted scenes and tests).
  void SetProgress(float value) { _progress = value; }
  // For each enemy shot: the player's object when this shot hits, else null.
  GameObject* CheckPlayerHit();
  // Does the cover `target`'s motor is in stand between `attacker` and `target`? Only
  // meaningful while `target` is in cover.
  bool CheckEnemyCoverHit(const GameObject& attacker, const GameObject& target);
  bool canEngagePlayer(CharacterMotor& motor, CharacterMotor& enemyMotor);
  void CalcFireTime();
  void RandomizeBurstCount();
  void SwitchRenderers(bool value);

  static float fireArchGeneration(float maxArchSize, float playerSpeed, float topSpeed) {
    return playerSpeed / topSpeed * maxArchSize + maxArchSize;
  }
  static float narrowingSpeedCalculation(float maxArch, float playerDefense, float enemyAccuracy) {
    return maxArch / (playerDefense / enemyAccuracy * 5);
  }
  float progressAiming(float archSize, float narrowingSpeed);
  float aim(float archSize, int shotSide) const;

  // ---- movement
  void Fight();
  void Wait();
  void Approach();
  void Stop() override;
  void StandStill();
  bool CheckStuckAgent();
  Vec3 DecideFightTactic();
  AISituation updateSituation(const AISituation& previous);
  Vec3 placeEnemy(const Vec3& basePosition, float minAngleOffset, float maxAngleOffset);
  bool isCoverUseful(const lc::Cover& cover) const;
  void ShowCharacter();
  void HideCharacter();
  // The range a rest time is drawn from, by the enemy's stamina and whether it shelters.
  static Vec2 RestTimeRange(const GameplayStats& stats, int stamina, bool sheltered);

  // ---- the frame's physics questions (ai_sight_queries.cpp)
  int PrepareQueries() override;
  void AnswerQueries(int item) override;

  CharacterMovement AgentMovement() const override { return agentMovement; }
  // One enemy shot as it leaves the gun: takes it from the burst and decides it.
  GunShotOrder TakeShot() override;

  // ---- read-only views of the inner state (the meter ring, tests)
  AIState state() const { return _state; }
  const AISituation& situation() const { return _situation; }
  bool isAllowedToFire() const { return _isAllowedToFire; }
  float fireArch() const { return _fireArch; }
  double StopTime() const { return stopTime; }
  double RestTime() const { return restTime; }
  bool Moved() const { return moved; }
  bool Displacing() const { return displacing; }
  NavMeshAgent* Agent() const;
  GameplayZone* OffScreenZone() const;

  static void Reflect(TypeBuilder<AIController>& t);

 private:
  bool GunInFarZone() const;
  bool IsFarZoneGun(const Gun* gun) const;
  bool PlayerShieldedFrom(const GameObject& attacker);
  // Whether the player shelters from this enemy behind cover. Asked up to three times in one
  // update with nothing moved in between, so its cover ray is cast once per update.
  bool PlayerShieldedFromMe();
  const GameplayZone* ZoneOf(const Gun& gun);
  int BurstStep() const;
  Vec2 ScreenPoint(const Vec3& world) const;
  void UpdateTargeting(const PlayerReading& player, const Gun* gun);
  // This frame's answers, unless the enemy has moved away from where they were asked since
  // (a spawn puts it elsewhere in the middle of the frame).
  bool Answered() const;
  // The sight line from the enemy's eyes to the player's (none when they coincide), as the
  // query pass casts it and as canEngagePlayer casts it without the pass's answer.
  struct SightLine {
    Vec3 from{0}, direction{0};
    float distance = 0;
  };
  static SightLine SightLineBetween(const CharacterMotor& enemy, const CharacterMotor& player);
  void UpdateState();
  void FollowAgent();

  float _progressDecayRate = 3;
  float _progressOffscreenDecayModifier = 10;
  float _maxFireArch = 30;
  double lastCheck = 0;
  float _fireArch = 30;
  float _narrowingSpeed = 0;
  float _progress = 0;
  float maxSpeed = 0;
  bool _isAllowedToFire = false;
  bool moved = false;
  bool displacing = false;
  double stopTime = kNever;
  double restTime = kForever;
  Vec3 _target{0};
  Vec3 _currentTarget{0};
  Vec3 lastRecordedPosition{0};
  Vec3 lastFramePosition{0};
  Ref<GameObject> _player;
  Ref<NavMeshAgent> agent;
  Ref<CapsuleCollider> myCollider;
  AISituation _situation;
  Ref<CharacterMotor> motor;
  Ref<CharacterMotor> _playerMotor;
  Ref<EnemyAttributes> _enemyAttributes;
  Ref<GameplayZone> _visibleZone;
  Ref<GameplayZone> _placementZone;
  Ref<GameplayZone> _offScreenZone;
  Ref<GameplayStats> gameManager;
  Ref<HeroAttributes> heroStats;
  Ref<MobileController> _playerController;
  std::vector<RaycastHit> hits_;  // reused by the cover test, so it does not allocate
  std::vector<Collider*> overlaps_;
  std::vector<Vec3> spots_;
  std::vector<Ref<Renderer>> renderers_;
  std::vector<Renderer*> gatherScratch_;
  bool renderersGathered_ = false;
  // What SwitchRenderers last set on all of them; kUnknown until it has.
  enum class Shown : signed char { kUnknown, kOff, kOn };
  Shown renderersShown_ = Shown::kUnknown;
  // PlayerShieldedFromMe() of this update: kUnasked until asked; outside Update it is not kept.
  enum class Memo : signed char { kOff, kUnasked, kNo, kYes };
  Memo shielded_ = Memo::kOff;
  // GunInFarZone() of this update, asked up to five times in it: once the update has requested
  // its weapon the gun in hand stays the same until it ends. kOff outside Update.
  Memo farZone_ = Memo::kOff;
  // What the query pass asked and found this frame.
  struct Questions {
    QueryStamp stamp;
    SightLine line;
    bool sees = false;  // it struck something: `sight`
    RaycastHit sight;
    // The cover line, while the player is in cover (`coverObject` may be null), and its hits. It
    // is cast (`coverCast`) only when the sight line struck the player: only such an enemy may
    // fire, and the other askers of the cover test cast it themselves.
    bool coverAsked = false;
    bool coverCast = false;
    bool coverHasLength = false;
    const GameObject* coverObject = nullptr;
    CoverLine coverLine;
    std::vector<RaycastHit> coverHits;
  };
  Questions asked_;
  Handle gunZoneObject_;  // the object of the last gun zone looked up, and its zone
  Ref<GameplayZone> gunZone_;
};

}  // namespace lc
