#pragma once
// Touch aiming: a finger on the HUD's aiming area becomes a shot. There is no cross-hair; the
// decision is made in screen pixels around each enemy's projected body point: a critical hit,
// a hit, a stray shot near an enemy, or a miss on the scenery under the finger. A decided shot
// is written as the shot order of the player's MobileController, reported to the analytics relay
// and kept as this frame's world target (TouchAiming publishes it to the controller).
//
// With a semi-automatic gun each new touch is one evaluation (processTap); with a full-automatic
// gun every frame a finger rests on the area is evaluated again (processHeld).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "game/motor/gun.h"

namespace lc {

template <class T>
class TypeBuilder;
class Camera;
class CharacterMotor;
class EnemySpawn;
class GameObject;
class GameplayStats;
class MobileController;

// ---- the decision rules, on plain numbers

enum class AimKind { None, Critical, Hit, Stray };

struct AimTuning {
  float normalHitRadius = 60;
  float criticalHitRadius = 30;
  float playerAccuracyMovementPenalty = 0.7f;
  float strayShotRadiusModifier = 60;  // percent of the hit radius added for strays
};

// One enemy that passed the candidate test, as the rules see it.
struct AimCandidate {
  float distance = 0;             // pixels from the touch to the projected body point
  float defense = 0;              // subtracted from the pixel radii as it is
  bool protectedByCover = false;  // in cover, and the cover stands between it and the player
};

struct AimChoice {
  int index = -1;  // into the candidates; -1: none
  AimKind kind = AimKind::None;
};

struct TapRadii {
  float critical = 0;
  float hit = 0;
  float stray = 0;
};
TapRadii ComputeTapRadii(const AimTuning& tuning, float accuracyModifier, float defense,
                         bool moving);
// The nearest qualifying candidate, strictly nearer than normalHitRadius + 1; a tie goes to the
// earlier one. Cover protects from a hit, not from a critical hit or a stray.
AimChoice ChooseTap(const AimTuning& tuning, float accuracyModifier, bool moving,
                    std::span<const AimCandidate> candidates);
// The first candidate within the hit radius, else the last within the stray radius; defense,
// criticals and cover play no part.
AimChoice ChooseHeld(const AimTuning& tuning, float accuracyModifier, bool moving,
                     std::span<const AimCandidate> candidates);

// Whether the cover `target` is in stands between `attacker` and `target` (true also when the
// ray meets neither); false when the target is not in cover. `hits` is scratch space.
bool CheckEnemyCoverHit(const GameObject& attacker, const GameObject& target,
                        std::vector<RaycastHit>& hits);

class AimingBase : public Behaviour {
 public:
  // ---- designer settings
  Ref<MobileController> Controller;
  Ref<lc::Camera> Camera;  // casts the miss probe through the touch point
  std::uint32_t misfireMask = Physics::kAllLayers;

  WeaponCurrentFireMode currentFireMode = WeaponCurrentFireMode::SemiAutomatic;
  Ref<GameObject> killTarget;
  Ref<GameObject> missTarget;
  Ref<GameObject> analyticsManager;

  AimingBase();
  ~AimingBase() override;

  // One semi-automatic tap / one full-automatic held touch at a screen point; true when it
  // decided a shot.
  bool processTap(Vec2 pixel);
  bool processHeld(Vec2 pixel);
  bool isInside(Vec2 pixel) const;

  const Vec3& Target() const { return _worldTarget; }
  bool AllowedToFire() const { return _allowedToFire; }

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<AimingBase>& t);

 private:
  bool BeginEvaluation(Vec2 pixel);
  void CollectCandidates(Vec2 pixel, bool withCover);
  bool MissProbe(Vec2 pixel, bool displace, Vec3& picked);
  bool EyeRay(const Vec3& towards, RaycastHit& hit);
  Vec3 StrayAim(GameObject& enemy);
  void SendShotEvent(const char* name, Vec2 pixel, GameObject* enemy, const Vec3& missPoint);
  bool DecideShot(const Vec3& point, GameObject* kill, GameObject* miss, bool critical, bool stray);
  bool NoShot();

  Vec3 _worldTarget{0};
  bool _allowedToFire = false;
  bool critical_ = false;
  Vec3 eye_{0};
  Ref<GameObject> _playerObject;
  Ref<CharacterMotor> _myMotor;
  Ref<GameplayStats> _gameManager;
  Ref<EnemySpawn> _enemyManager;  // its `enemies` list is scanned in order
  // Reused every evaluation, so aiming allocates nothing once warm.
  std::vector<AimCandidate> candidates_;
  std::vector<GameObject*> candidateObjects_;
  std::vector<RaycastHit> hits_;
  std::vector<RaycastHit> coverHits_;
};

}  // namespace lc
