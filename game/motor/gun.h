#pragma once
// A weapon: its fire mode, its clip and its reload, and its firing. The motor only asks for a shot
// (Fire), says whether one is allowed (Allow) and starts reloads ("OnReloadStart"); the gun's
// after-update step fires at its rate, takes the shot's outcome from its shooter (the player's
// MobileController or an enemy's AI) and launches a pooled projectile that carries it.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"

namespace lc {

template <class T>
class TypeBuilder;
class BulletManager;
class CharacterMotor;
class MobileController;
class GameplayStats;
class LineRenderer;
class MobileController;
class ScoreManager;

enum class WeaponFireMode : int { OnlySemi = 0, OnlyAuto = 1, SelectFire = 2, Charge = 3 };
enum class WeaponCurrentFireMode : int { SemiAutomatic = 0, FullAutomatic = 1, Charge = 2 };

template <>
struct EnumNames<WeaponFireMode> {
  static constexpr std::array<std::string_view, 4> names{"OnlySemi", "OnlyAuto", "SelectFire",
                                                         "Charge"};
};
template <>
struct EnumNames<WeaponCurrentFireMode> {
  static constexpr std::array<std::string_view, 3> names{"SemiAutomatic", "FullAutomatic",
                                                         "Charge"};
};

enum class WeaponWielding : int { SingleHanded = 0, TwoHanded = 1 };
enum class WeaponSlot : int { Primary = 0, Secondary = 1 };

template <>
struct EnumNames<WeaponWielding> {
  static constexpr std::array<std::string_view, 2> names{"SingleHanded", "TwoHanded"};
};
template <>
struct EnumNames<WeaponSlot> {
  static constexpr std::array<std::string_view, 2> names{"Primary", "Secondary"};
};

// The mode a gun starts in: select-fire guns start semi-automatic.
WeaponCurrentFireMode InitialFireMode(WeaponFireMode mode);

struct GunRecoil {
  float Strength = 0.2f;     // intensity added by each shot (intensity runs 0..1)
  float AttackTime = 0.05f;  // seconds the kick takes to build
  float DecayTime = 0.2f;    // seconds it takes to settle
  float UpForce = 1;         // share of the kick that lifts the muzzle
  float Limit = 6;           // degrees of kick at full intensity

  static void Fields(RecordFields<GunRecoil>& f) {
    f.Field("Strength", &GunRecoil::Strength)
        .Field("AttackTime", &GunRecoil::AttackTime)
        .Field("DecayTime", &GunRecoil::DecayTime)
        .Field("UpForce", &GunRecoil::UpForce)
        .Field("Limit", &GunRecoil::Limit);
  }
};

// What an enemy's shot is: the AI on the shooter decides it when the gun fires (the enemy AI
// implements this next to its Behaviour base; the gun finds it above itself).
struct GunShotOrder {
  GameObject* killTarget = nullptr;  // the victim, or none when the shot misses
  GameObject* missTarget = nullptr;  // what a miss strikes, if anything
  bool stray = false;
  Vec3 aim{0};
};
class GunAIShooter {
 public:
  virtual ~GunAIShooter() = default;
  // Called once per shot, as it leaves: counts the shot against the burst and decides it.
  virtual GunShotOrder TakeShot() = 0;
};

class Gun : public Behaviour {
 public:
  // ---- designer fields
  std::string Name;
  int ClipSize = 10;        // shots per clip, >= 0
  int Clip = 10;            // shots left
  float ReloadTime = 1.5f;  // seconds of game time from "OnReloadStart" to a full clip
  WeaponFireMode fireMode = WeaponFireMode::OnlySemi;
  WeaponCurrentFireMode currentFireMode = WeaponCurrentFireMode::SemiAutomatic;
  bool canCombo = true;  // kills with it in semi-automatic fire build the combo
  // Firing; while firing is requested and allowed, shots leave at Rate. A shot that finds no free
  // bullet is dropped.
  float Rate = 4;        // shots per second
  float Distance = 100;  // reach, metres
  float Damage = 100;
  float HitCooldown = 0;        // seconds
  bool FireOnMobileAim = true;  // the player's gun fires whenever the player aims
  bool ManageLaserAlpha = false;
  Ref<GameObject> Aim;  // at the muzzle; its position is where bullets leave
  GunRecoil RecoilSettings;
  float AccuracyModifier = 1;  // scales the aiming radii of the player's touches
  float DefenseModifier = 1;
  float rechamberDelay = 0;  // seconds
  WeaponWielding wieldMode = WeaponWielding::SingleHanded;
  WeaponSlot weaponSlot = WeaponSlot::Secondary;
  int killReward = 100;
  // The fire-mode icons its weapon button shows.
  AssetRef<Sprite> SemiAutomaticIcon;
  AssetRef<Sprite> FullAutomaticIcon;
  int FullAutoRate = 10;      // shots per second in full-automatic fire
  int SemiAutoRate = 4;       // shots per second in semi-automatic fire
  Ref<GameObject> Character;  // the owner; empty: the nearest character motor above the gun
  Ref<LineRenderer> laser;    // empty: the first line renderer on the gun or below it
  // The screen zone this weapon aims in (the object of the HUD's zone; set by the motor from the
  // weapon type: "Aiming" for pistols, "Far Zone" for rifles).
  Ref<GameObject> zone;

  WeaponCurrentFireMode GetCurrentFireMode() const { return currentFireMode; }
  // Select-fire guns switch between semi- and full-automatic fire (and click); others keep theirs.
  void ChangeFireMode();
  bool CanHit() const { return _hitWait <= 0; }
  void Reload() { Clip = ClipSize; }
  bool IsClipEmpty() const { return Clip < 1; }
  bool IsReloading() const { return reloading_; }

  // A shot is wanted this frame / shots are allowed now (the motor renews both every frame).
  void Fire() { fireRequested_ = true; }
  void Allow(bool allowed) { allowed_ = allowed; }
  bool IsFireRequested() const { return fireRequested_; }
  bool IsAllowed() const { return allowed_; }
  void ClearFireRequest() { fireRequested_ = false; }

  // Firing state, readable by effects and the animation.
  float RecoilIntensity() const { return _recoilIntensity; }
  float RecoilAngle() const { return recoilAngle_; }  // degrees the muzzle is kicked up
  float LaserIntensity() const { return _laserIntensity; }
  bool IsFiring() const { return _wasAllowedAndFiring; }

  void Start() override;
  void LateUpdate() override;
  // A gun put away stops its reload; the clip stays as it was.
  void OnDisable() override;
  void OnReloadStart();

  static void Reflect(TypeBuilder<Gun>& t);

 private:
  static Routine ReloadRoutine(Gun* self, float seconds);
  bool reloading_ = false;
  RoutineId reloadRoutine_;
  bool fireRequested_ = false;
  bool allowed_ = false;

  void FindReferences();
  void UpdateRecoil(float dt);
  void UpdateLaser(float dt, const CharacterMotor* owner, const MobileController* controller);
  void FireOneShot();
  Vec3 AimOrigin() const;

  float _fireWait = 0;
  bool _wasAllowedAndFiring = false;
  float _recoilIntensity = 0;
  float recoilAngle_ = 0;
  float _hitWait = 0;
  float _laserIntensity = 0;
  bool referencesFound_ = false;
  // The owner's motor and controller, looked up again only when `Character` changes: every gun
  // reads them every frame.
  void ResolveOwner(GameObject* owner);
  Ref<GameObject> resolvedOwner_;
  Ref<CharacterMotor> ownerMotor_;
  Ref<MobileController> ownerController_;
  Ref<GameplayStats> _gameManager;
  Ref<ScoreManager> _scoreManager;
  Ref<BulletManager> bulletMgn;
  Ref<GameObject> primarySlot;
  Ref<GameObject> secondarySlot;
};

}  // namespace lc
