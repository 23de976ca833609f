// The motor's set-up, its after-update step and its inputs. The stages live in motor_*.cpp.
#include "game/motor/character_motor.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_manager.h"
#include "game/core/gameplay_stats.h"
#include "game/motor/cover.h"
#include "game/motor/gun.h"
#include "game/motor/motor_messages.h"
#include "game/services/social_event_manager.h"

namespace lc {

namespace {

// Searches depth first below root, leaving out root itself: a child is tested before its
// descendants, and its whole subtree before the next sibling. Gives null when no descendant has
// the tag.
Transform* FindTagged(Transform& root, std::string_view tag) {
  for (Transform* child : root.children()) {
    if (child->gameObject().CompareTag(tag)) return child;
    if (Transform* t = FindTagged(*child, tag)) return t;
  }
  return nullptr;
}

}  // namespace

CharacterMotor::CharacterMotor() : coverLayerMask(ProjectSettings::Current().GetMask({"Cover"})) {}
CharacterMotor::~CharacterMotor() = default;

void CharacterMotor::Reflect(TypeBuilder<CharacterMotor>& t) {
  t.Field("IsAlive", &CharacterMotor::IsAlive)
      .Field("CurrentWeapon", &CharacterMotor::CurrentWeapon, "0: unarmed, N: Weapons[N - 1]")
      .Field("Weapons", &CharacterMotor::Weapons)
      .Field("comboCount", &CharacterMotor::comboCount)
      .Field("canDodge", &CharacterMotor::canDodge)
      .Field("inDodge", &CharacterMotor::inDodge)
      .Field("dodging", &CharacterMotor::dodging)
      .Field("dodgeEffect", &CharacterMotor::dodgeEffect)
      .Field("dodgeMoment", &CharacterMotor::dodgeMoment, "seconds of game time")
      .Field("inCombat", &CharacterMotor::inCombat)
      .Field("inRamp", &CharacterMotor::inRamp)
      .Field("motorSpeed", &CharacterMotor::motorSpeed, "m/s at full walking input")
      .Field("coverLayerMask", &CharacterMotor::coverLayerMask, "layer bits")
      .Field("Gravity", &CharacterMotor::Gravity, "m/s², extra")
      .Field("MaxAimAngle", &CharacterMotor::MaxAimAngle, "degrees")
      .Field("GroundThreshold", &CharacterMotor::GroundThreshold, "metres")
      .Field("FallThreshold", &CharacterMotor::FallThreshold, "metres")
      .Field("RunningRotationSpeed", &CharacterMotor::RunningRotationSpeed, "degrees/s")
      .Field("ExtraTurnSpeed", &CharacterMotor::ExtraTurnSpeed, "degrees/s")
      .Field("ObstacleDistance", &CharacterMotor::ObstacleDistance, "metres")
      .Field("WeaponChangeTime", &CharacterMotor::WeaponChangeTime, "seconds")
      .Field("CrouchHeight", &CharacterMotor::CrouchHeight, "metres")
      .Field("OutOfWorldDrop", &CharacterMotor::OutOfWorldDrop,
             "metres below where it last stood at which a character has left the level")
      .Field("groundLayer", &CharacterMotor::groundLayer, "layer bits")
      .Field("IK", &CharacterMotor::IK)
      .Field("CoverSettings", &CharacterMotor::CoverSettings)
      .Field("ClimbSettings", &CharacterMotor::ClimbSettings);
  t.On(kOnHit, &CharacterMotor::OnHit);
  t.On(kOnDead, &CharacterMotor::OnDead);
  t.Method("InputTraversal", &CharacterMotor::InputTraversal);
  t.Method("InputCrouch", &CharacterMotor::InputCrouch);
  t.Method("InputReload", &CharacterMotor::InputReload);
  t.Method("InputWeapon", &CharacterMotor::InputWeapon);
}

void CharacterMotor::Awake() {
  World& world = World::Current();
  GameObject* manager = world.Find("GameManager");
  gameManager_.Set(manager ? manager->GetComponent<GameplayStats>() : nullptr);
  spawner_.FindOn(manager);
  body_.Set(GetComponent<Rigidbody>());
  animator.Set(GetComponent<Animator>());
  capsule_.Set(GetComponent<CapsuleCollider>());

  if (const GameplayStats* stats = gameManager_.Get()) {
    characterHeight_ = stats->characterHeight;
    characterRadius_ = stats->characterRadius;
    characterCenter_ = stats->characterCenter;
    timeToDecay_ = stats->enemyTimeToDecay;
    dodgeDuration_ = stats->heroDodgeDuration;
  }
  height_ = characterHeight_;
  if (CapsuleCollider* capsule = capsule_.Get()) {
    capsule->SetHeight(characterHeight_);
    capsule->SetRadius(characterRadius_);
    capsule->SetCenter(Vec3(0, characterCenter_, 0));
    // Crouching then swaps the shape instead of building one in the middle of a match.
    capsule->KeepShapeForHeight(std::min(CrouchHeight, characterHeight_));
  }
  if (Rigidbody* body = body_.Get()) body->SetConstraints(RigidbodyConstraints::FreezeRotation);

  const Vec3 ahead = transform().position() + transform().forward() * 1000.0f;
  lookTarget_ = fireTarget_ = currentFireTarget_ = ahead;
  ComputeLookAngle();

  if (Transform* t = FindTagged(transform(), "BodyTarget")) bodyTarget_.Set(&t->gameObject());
  if (Transform* t = FindTagged(transform(), "HeadTarget")) headTarget_.Set(&t->gameObject());
  if (!IK.HitBone.empty())
    if (Transform* t = transform().Find(IK.HitBone)) hitBone_.Set(&t->gameObject());
  if (!IK.RecoilBone.empty())
    if (Transform* t = transform().Find(IK.RecoilBone)) recoilBone_.Set(&t->gameObject());

  dodging = false;
  dodgeEffect = false;
  slowMoEffect.SetEnabled(false);
  canDodge = false;
  inRamp = false;

  myCollider.Set(GetComponent<Collider>());
  GameObject* ceiling = world.Find("Ceiling");
  ceilingCollider.Set(ceiling ? ceiling->GetComponent<Collider>() : nullptr);

  // Only the active HUD layout's objects are found by name.
  middleZone_.Set(world.Find("Aiming"));
  farZone_.Set(world.Find("Far Zone"));
  AssignGunZones();
  for (int id = 1; id <= static_cast<int>(Weapons.size()); ++id)
    ShowWeapon(id, id == CurrentWeapon);
  shownWeapon_ = CurrentWeapon;

  overlaps_.reserve(64);  // a sphere in a crowd of 200 meets dozens of bodies
  hits_.reserve(16);
  asked_.covers.reserve(16);
  coverObjectLayer_ = ProjectSettings::Current().NameToLayer("CoverObject");
  comboCount = 0;
  wasAlive_ = IsAlive;
}

void CharacterMotor::Start() {
  World& world = World::Current();
  if (Animator* a = animator.Get()) {
    anim_.aimingLayer = a->GetLayerIndex("Aiming");
    anim_.traversalLayer = a->GetLayerIndex("Traversal");
    if (anim_.aimingLayer >= 0) a->SetLayerWeight(anim_.aimingLayer, 0);
  }
  analyticsManager_.Set(world.FindWithTag("AnalyticsManager"));
  aiController_.FindOn(&gameObject());
  playerCharacter_ = !aiController_;
  if (playerCharacter_) {
    playerControls_.Set(world.FindObjectOfType<MotorMovementPad>());
  } else {
    aiAgent_.Set(GetComponent<NavMeshAgent>());
  }
  // The motor sets the body's velocity itself: friction would only fight it.
  slippery_.dynamicFriction = 0;
  slippery_.staticFriction = 0;
  slippery_.bounciness = 0;
  slippery_.frictionCombine = PhysicMaterialCombine::Minimum;
  slippery_.bounceCombine = PhysicMaterialCombine::Average;
  if (Collider* own = myCollider.Get()) own->SetMaterial(slippery_);
  // The counter of the chosen layout, found whether or not the HUD is shown yet: an enemy can
  // come in while the quick-start panel hides it.
  if (const GameObject* managerObject = world.Find("GameManager"))
    if (const auto* manager = managerObject->GetComponent<GameManager>())
      enemiesLeft_.FindOn(manager->activeHUD.Get(), true);
  if (!enemiesLeft_) enemiesLeft_.Set(world.FindObjectOfType<MotorEnemiesLeft>(true));
  if (GameObject* highlight = world.FindWithTag("VaultEnabledHighlight"))
    vaultHighlight_.Set(highlight->GetComponent<Animator>());
  vaultFallback_.FindOn(&gameObject());
  icons_.FindOn(&gameObject(), true);
  if (PhysicsWorld* physics = PhysicsWorld::CurrentOrNull()) physics->queryPass().Add(*this);
}

void CharacterMotor::LateUpdate() {
  if (Time::timeScale() <= 0) return;
  const float dt = Time::deltaTime();

  CoverSettings.EnterDistance = 0.6f;
  UpdateVaultPreparation();
  if (playerCharacter_) UpdateVaultHighlight();

  if (!IsAlive) {
    UpdateDeadBody();
    UpdateDecay();
    UpdateWeaponChange(dt);
  } else {
    if (!wasAlive_) Revive();
    UpdateAimingLayer();
    ApplyGravity(dt);
    const CharacterMovement walking = WalkingInput();
    if (Rigidbody* body = body_.Get()) {
      const bool still = inRamp && walking.Magnitude <= 0;
      SetConstraints(
          *body, still ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::FreezeRotation);
    }
    UpdateDodge();
    UpdateCrouch();
    UpdateFireDirection(dt);
    UpdateTurning(dt);
    UpdateWeaponChange(dt);
    UpdateGuns();
    UpdateReload();
    if (climb_.active) {
      UpdateClimb(dt);
    } else {
      UpdateMovement(walking, dt);
    }
    UpdateHitReaction(dt);
    RememberGround();
    KeepInWorld();
  }

  UpdateCapsule();
  UpdateAnimator();
  wantsToCrouch_ = wantsToTraverse_ = wantsToZoom_ = wantsToFire_ = wantsToReload_ = false;
  inputMovement_ = {};

  // A death that did not come as "OnDead" (IsAlive cleared directly) is announced here; one that
  // did was heard by every receiver already, and a second notice would end a match twice.
  if (!IsAlive && wasAlive_ && !deathAnnounced_) {
    deathAnnounced_ = true;
    gameObject().SendMessage(kOnDead);
  }
  wasAlive_ = IsAlive;
}

// ---------------------------------------------------------------- inputs

void CharacterMotor::InputWeapon(int id) {
  if (id == CurrentWeapon || !isGrounded_ || isChangingWeapon_) return;
  if (id < 0 || id > static_cast<int>(Weapons.size())) return;  // no such weapon
  CurrentWeapon = id;
  isChangingWeapon_ = true;
  changeElapsed_ = 0;
  if (playerCharacter_ && id > 0) LogWeaponChange(Weapons[static_cast<std::size_t>(id - 1)]);
}

void CharacterMotor::LogWeaponChange(const WeaponDescription& weapon) const {
  const GameObject* item = weapon.Item.Get();
  const Gun* gun = item ? item->GetComponent<Gun>() : nullptr;
  if (!gun || gun->Name.empty()) return;
  // "Change Weapon = Assault Rifle", "Change weapon to ASSAULT RIFLE": built in place, as a
  // weapon button can be pressed at any moment of a match.
  std::array<char, 96> tag{}, description{};
  const auto t = fmt::format_to_n(tag.data(), tag.size(), "Change Weapon = {}", gun->Name);
  const auto d =
      fmt::format_to_n(description.data(), description.size(), "Change weapon to {}", gun->Name);
  const std::size_t tagLength = std::min(t.size, tag.size());
  const std::size_t descriptionLength = std::min(d.size, description.size());
  for (std::size_t i = descriptionLength - std::min(gun->Name.size(), descriptionLength);
       i < descriptionLength; ++i)
    description[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(description[i])));
  SocialEventManager::Log(std::string_view(tag.data(), tagLength), "",
                          std::string_view(description.data(), descriptionLength));
}

// Only raises a flag, so several calls in one frame count as one; the stages act on it in
// LateUpdate.
void CharacterMotor::InputTraversal() {
  wantsToTraverse_ = true;
}
void CharacterMotor::InputMovement(const CharacterMovement& movement) {
  // The last call before LateUpdate wins; movements are not added up.
  inputMovement_ = movement;
}
void CharacterMotor::InputCrouch() {
  wantsToCrouch_ = true;
}
void CharacterMotor::InputZoom() {
  wantsToZoom_ = true;
}
void CharacterMotor::InputFire() {
  wantsToFire_ = true;
}
void CharacterMotor::InputReload() {
  wantsToReload_ = true;
}

// ---------------------------------------------------------------- state

Gun* CharacterMotor::GetGun() const {
  // CurrentWeapon is a public, reflected field and may lie outside the list. With two weapons, 1
  // and 2 give the indices 0 and 1; 0, -1 or 3 give null.
  if (CurrentWeapon < 1 || CurrentWeapon > static_cast<int>(Weapons.size())) return nullptr;
  const Ref<GameObject>& itemRef = Weapons[static_cast<std::size_t>(CurrentWeapon - 1)].Item;
  // The kept gun lives only while the object it sits on does (an object's components leave
  // the table before it), so the same item handle need not be looked up again.
  if (Gun* gun = gun_.Get(); gun && itemRef.handle() == gunItem_) return gun;
  const GameObject* item = itemRef.Get();
  if (!item) return nullptr;
  gunItem_ = item->handle();
  // An item without a Gun leaves gun_ empty, so the next call makes the lookup again.
  gun_.Set(item->GetComponent<Gun>());
  return gun_.Get();
}

bool CharacterMotor::IsGunReady() const {
  if (CurrentWeapon <= 0 || isChangingWeapon_) return false;
  const Gun* gun = GetGun();
  return gun && !gun->IsReloading();
}

Vec3 CharacterMotor::Head() const {
  if (const GameObject* t = headTarget_.Get()) return t->transform().position();
  // Without a tagged child the head is height_ above the position: at y = 1 and a height of 2 it
  // is at 3, and Body() is halfway, at 2.
  return transform().position() + kUp * height_;
}

Vec3 CharacterMotor::Body() const {
  if (const GameObject* t = bodyTarget_.Get()) return t->transform().position();
  return transform().position() + kUp * (height_ * 0.5f);
}

lc::Cover* CharacterMotor::GetCover() const {
  return cover_.Cover.Get();
}

double CharacterMotor::Now() const {
  return Time::time();
}

float CharacterMotor::TuningDodgeTimeScale() const {
  // Read from the record on each call, unlike the values Awake copies, so a change to the record
  // during play takes effect.
  const GameplayStats* stats = gameManager_.Get();
  return stats ? stats->heroDodgeTimeScale : 0.5f;
}

void CharacterMotor::SetConstraints(Rigidbody& body, RigidbodyConstraints c) {
  // LateUpdate asks for constraints in every living frame; the body is written to only when they
  // differ.
  if (body.constraints() != c) body.SetConstraints(c);
}

}  // namespace lc
