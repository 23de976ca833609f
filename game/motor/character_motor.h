#pragma once
// The body of every fighting character, the player's and each enemy's. Gameplay code never moves
// a character itself: it sets the motor's inputs (a weapon number, a walking request, look and
// fire targets, crouch, zoom, fire, reload and traversal requests) and reads its state. The
// motor walks the character's physics body at `motorSpeed`, turns it toward the look target,
// takes and leaves cover, vaults and climbs, changes weapons and reloads, and runs the game's
// rules for death, decay of dead enemies, the combo count and the dodge's slow motion.
//
// Requests made with the Input...() calls last one frame: the motor uses them in its
// after-update step and then clears them, so a caller renews a held request every frame.
//
// The object carries the motor, a Rigidbody and a CapsuleCollider (the motor sizes the capsule
// from the tuning record) and, optionally, an Animator running content/animators/Character.json;
// children tagged "HeadTarget" and "BodyTarget" give Head and Body.
//
// Its ground probe and cover search are cast with every other character's before the frame's
// first Update, on the worker threads (motor_queries.cpp), and read by its after-update step.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics.h"
#include "engine/physics/query_pass.h"
#include "engine/physics/rigidbody.h"
#include "game/motor/character_movement.h"
#include "game/motor/focus_blur_filter.h"
#include "game/motor/motor_hooks.h"
#include "game/motor/motor_settings.h"
#include "game/motor/query_stamp.h"
#include "game/motor/weapon_description.h"

namespace lc {

template <class T>
class TypeBuilder;
class Animator;
class CapsuleCollider;
class Collider;
class Cover;
class GameplayStats;
class Gun;
class NavMeshAgent;
struct Hit;

// Whether, and behind what, a character shelters.
struct CoverState {
  bool In = false;
  Ref<lc::Cover> Cover;
  bool Low = false;  // crouching height: the character crouches behind it
};

class CharacterMotor : public Behaviour, public PhysicsQueryClient {
 public:
  CharacterMotor();
  ~CharacterMotor() override;

  // ---- state shared with the gameplay subsystems
  bool IsAlive = true;
  int CurrentWeapon = 0;  // 0: unarmed; N >= 1: Weapons[N - 1]
  std::vector<WeaponDescription> Weapons;
  int comboCount = 0;
  bool canDodge = false;     // the dodge's slow motion runs
  bool inDodge = false;      // from the dodge request until its slow motion ends
  bool dodging = false;      // from the dodge request until the roll is seen
  bool dodgeEffect = false;  // the focus blur of a dodge is shown
  float dodgeMoment = 0;     // game time the current dodge started
  bool inCombat = false;     // a close-quarters encounter holds the character
  bool inRamp = false;       // the character touches a ramp
  float motorSpeed = 4;      // metres per second at full walking input
  FocusBlurFilter slowMoEffect;
  std::uint32_t coverLayerMask = 0;  // layers searched for cover (the layer "Cover" by default)
  float Gravity = 10;                // extra downward acceleration, m/s², off ramps and climbs
  Ref<Collider> myCollider;
  Ref<Collider> ceilingCollider;  // of the object named "Ceiling"
  Ref<Animator> animator;

  // ---- designer settings
  float MaxAimAngle = 60;            // degrees off the look angle beyond which turning speeds up
  float GroundThreshold = 0.3f;      // metres of gap below the feet that still count as ground
  float FallThreshold = 1.0f;        // metres of gap below which the character is falling
  float RunningRotationSpeed = 540;  // degrees per second toward the look angle
  float ExtraTurnSpeed = 360;        // degrees per second added beyond MaxAimAngle
  float ObstacleDistance = 1.2f;     // metres ahead in which a cover's obstacle is looked for
  float WeaponChangeTime = 0.5f;     // seconds during which a changed weapon is not ready
  float CrouchHeight = 1.2f;         // capsule height while crouching
  float OutOfWorldDrop = 10;         // metres below where it last stood: out of the level
  std::uint32_t groundLayer = ~0u;
  MotorIKSettings IK;
  MotorCoverSettings CoverSettings;
  MotorClimbSettings ClimbSettings;

  // ---- inputs
  // Takes weapon `id` in hand: only when it differs from CurrentWeapon, names a weapon of the
  // list (or 0), the character is grounded and no change is under way.
  void InputWeapon(int id);
  void InputTraversal();
  void InputMovement(const CharacterMovement& movement);
  void InputCrouch();
  void InputZoom();
  void InputFire();
  void InputReload();
  // With a gun in hand, a point closer than 2 m to the gun (but farther than 0.01 m) is pushed
  // out to 2 m, so the character never aims at its own hands.
  void SetLookTarget(const Vec3& point);
  void SetFireTarget(const Vec3& point);
  // One kill more in the combo when the gun in hand fires semi-automatic and can combo; any
  // other kill restarts the combo at 1.
  void AddCombo();
  // Ends the combo ("ComboReset" plays when it was above 1).
  void ResetCombo();

  // ---- what the character is doing
  Gun* GetGun() const;  // in hand; null when unarmed
  // Armed, with a gun in hand, and neither changing weapons nor reloading.
  bool IsGunReady() const;
  Vec3 Head() const;
  Vec3 Body() const;
  float CurrentHeight() const { return height_; }
  bool IsInCover() const { return cover_.In; }
  lc::Cover* GetCover() const;
  const CoverState& coverState() const { return cover_; }
  float LookAngle() const;  // degrees, the yaw toward the look target
  const Vec3& LookTarget() const { return lookTarget_; }
  const Vec3& FireTarget() const { return fireTarget_; }
  // The fire target as the aim follows it (smoothed toward it every frame).
  const Vec3& CurrentFireTarget() const { return currentFireTarget_; }
  bool IsGrounded() const { return isGrounded_; }
  bool IsFalling() const { return isFalling_; }
  bool IsCrouching() const { return isCrouching_; }
  bool IsChangingWeapon() const { return isChangingWeapon_; }
  bool IsClimbing() const { return climb_.active; }
  bool IsPreparingToTraverse() const { return preparingToTraverse_; }
  bool IsPlayerCharacter() const { return playerCharacter_; }
  float TimeOfDeath() const { return static_cast<float>(timeOfDeath_); }
  float Intensity() const { return intensity_; }  // of the dodge's focus blur
  // The tilt of the last hit and how much of it is left (1 right after the hit).
  const Quat& HitRotation() const { return hitRotation_; }
  float LastHitStrength() const { return lastHitStrength_; }

  // ---- lifecycle and messages
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnHit(const Hit& hit);
  void OnDead();

  // ---- the frame's physics questions (motor_queries.cpp)
  int PrepareQueries() override;
  void AnswerQueries(int item) override;

  static void Reflect(TypeBuilder<CharacterMotor>& t);

 private:
  struct Climb {
    bool active = false;
    bool vault = true;  // over the obstacle; false: up onto it
    bool drop = false;  // released to fall at the end
    float elapsed = 0;
    float duration = 0;
    Vec3 start{0};
    Vec3 end{0};
    float peak = 0;  // height of the feet over the obstacle
  };

  // Cached animator parameters: a parameter is written only when its value changes.
  struct AnimatorCache {
    bool bound = false;
    int aimingLayer = -1;
    int traversalLayer = -1;
    float speed = -1;
    std::uint32_t flags = 0;
    // A hit arrived since the last update: the flinch is played if the character lived
    // through it (its health handles the same hit, maybe after the motor).
    bool hitPending = false;
  };

  // Stages of the after-update step, in the order they run.
  void UpdateVaultPreparation();
  void UpdateVaultHighlight();
  void UpdateDeadBody();
  void UpdateDecay();
  void UpdateAimingLayer();
  void ApplyGravity(float dt);
  CharacterMovement WalkingInput() const;
  void UpdateDodge();
  void UpdateCrouch();
  void UpdateFireDirection(float dt);
  void UpdateTurning(float dt);
  void UpdateWeaponChange(float dt);
  void UpdateGuns();
  void UpdateReload();
  void UpdateClimb(float dt);
  void UpdateMovement(const CharacterMovement& walking, float dt);
  void UpdateCapsule();
  void UpdateAnimator();
  // The hit's tilt and the gun's kick, laid over this frame's pose from the animator.
  void UpdatePoseReactions();
  void UpdateHitReaction(float dt);

  // Helpers.
  void ProbeGround();
  // This frame's answers, unless the character has been put elsewhere since they were asked.
  bool Answered() const;
  void UpdateCoverSearch(const Vec3& walkDirection);
  void EnterCover(lc::Cover& cover);
  void LeaveCover();
  bool TryStartTraversal();
  void FinishClimb();
  void ShowWeapon(int id, bool inHand);
  void AssignGunZones();
  bool BlockedAbove() const;
  static void SetConstraints(Rigidbody& body, RigidbodyConstraints c);
  void Revive();
  void SetBodySolid(bool solid);
  void RememberGround();
  bool OutOfWorld() const;
  void KeepInWorld();
  void ComputeLookAngle();
  // The yaw SetLookTarget() asked for, from where the character stood then.
  void ResolveLookAngle() const;
  double Now() const;
  float TuningDodgeTimeScale() const;

  Ref<GameplayStats> gameManager_;
  Ref<Rigidbody> body_;
  Ref<CapsuleCollider> capsule_;
  Ref<GameObject> headTarget_;
  Ref<GameObject> bodyTarget_;
  Ref<GameObject> hitBone_;
  Ref<GameObject> recoilBone_;
  Ref<GameObject> analyticsManager_;
  Ref<GameObject> middleZone_;
  Ref<GameObject> farZone_;
  Ref<Animator> vaultHighlight_;
  Ref<NavMeshAgent> aiAgent_;
  HookRef<MotorSpawner> spawner_;
  HookRef<MotorArmorIcons> icons_;
  HookRef<MotorMovementPad> playerControls_;
  HookRef<MotorAIDriver> aiController_;
  HookRef<MotorEnemiesLeft> enemiesLeft_;
  HookRef<MotorVaultFallback> vaultFallback_;

  // Tuning copied at creation (the tuning record's defaults when there is none).
  float characterHeight_ = 2;
  float characterRadius_ = 0.3f;
  float characterCenter_ = 1;
  float timeToDecay_ = 3;
  float dodgeDuration_ = 4;

  bool playerCharacter_ = true;
  // The social event of the player's weapon change.
  void LogWeaponChange(const WeaponDescription& weapon) const;
  bool isGrounded_ = true;
  bool isFalling_ = false;
  bool isCrouching_ = false;
  bool isChangingWeapon_ = false;
  float changeElapsed_ = 0;
  int shownWeapon_ = 0;  // the weapon whose item is out
  bool wantsToCrouch_ = false;
  bool wantsToTraverse_ = false;
  bool wantsToZoom_ = false;
  bool wantsToFire_ = false;
  bool wantsToReload_ = false;
  bool preparingToTraverse_ = false;
  bool wasAlive_ = true;
  bool deathAnnounced_ = false;  // this death already went out as "OnDead"
  bool collected_ = false;
  bool slowMotionLogged_ = false;
  int ignoringCover_ = -1;  // last state told to the vault fallback; -1: never told
  double timeOfDeath_ = 0;
  float intensity_ = 0;
  float height_ = 2;
  // An enemy's brain sets the look target every frame and the turn after the update looks again
  // from where the crowd has moved it: the yaw of the set target is worked out only when that
  // second look has no direction, or someone reads LookAngle() before it.
  mutable float lookAngle_ = 0;
  mutable bool lookAnglePending_ = false;
  Vec3 lookFrom_{0};
  Vec3 lookTarget_{0};
  Vec3 fireTarget_{0};
  Vec3 currentFireTarget_{0};
  Vec3 dir_{0};
  Vec3 lastGround_{0};  // where the character last stood on something
  bool hasGround_ = false;
  float distance_ = 0;
  CharacterMovement inputMovement_;
  CoverState cover_;
  Climb climb_;
  AnimatorCache anim_;
  Quat hitRotation_{1, 0, 0, 0};
  float lastHitStrength_ = 0;
  bool rollPush_ = false;  // the roll drives the body this frame
  int coverObjectLayer_ = -1;
  PhysicMaterial slippery_;
  // The gun of the weapon in hand, found on its item once rather than on every ask.
  mutable Handle gunItem_;
  mutable Ref<Gun> gun_;
  mutable std::vector<Collider*> overlaps_;  // reused by the queries, so they do not allocate
  std::vector<RaycastHit> hits_;
  // What the query pass asked and found this frame.
  struct Questions {
    QueryStamp stamp;
    float lift = 0, reach = 0;  // the ground probe starts `lift` above the feet
    bool grounded = false;      // the probe struck something: `ground`
    RaycastHit ground;
    float coverReach = -1;  // the cover search's sphere radius; below 0 when not asked
    std::vector<Collider*> covers;
  };
  Questions asked_;
};

}  // namespace lc
