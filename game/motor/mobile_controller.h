#pragma once
// The player's controller, on the player's character. The touch controls write what they decided
// (move this way, aim at this point, the next shot kills this enemy or strays) into its fields;
// every frame it turns them into motor requests, and it releases a requested shot only once the
// character faces the aim within FirePrecision degrees. The gun consumes the shot order (the
// four fields KillTarget, MissTarget, Critical and StrayShot) when its next shot goes off.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/spawning/spawn_hooks.h"

namespace lc {

template <class T>
class TypeBuilder;
class CharacterMotor;

class MobileController : public Behaviour, public KillAllWinListener {
 public:
  float FirePrecision = 25;  // degrees; from heroFirePrecision on the first frame
  bool IsCrouching = false;
  float PostFireDelay = 0.5f;  // seconds; from heroPostFireDelay on the first frame
  Vec3 Forward{0, 0, 1};       // horizontal; pad up walks this way (the follow camera sets it)
  bool HasMovement = false;
  Vec2 Movement{0};  // pad: x sideways, y forward
  bool HasAiming = false;
  bool IsAllowedToFire = false;
  Vec3 Aiming{0};
  // ---- the next shot's order
  Ref<GameObject> KillTarget;
  Ref<GameObject> MissTarget;
  bool Critical = false;
  bool StrayShot = false;

  // How long the character keeps facing its last aim when it starts walking, seconds.
  static constexpr float kKeepFacingAfterAim = 1.7f;

  bool willFire() const { return _willFire; }
  bool hasJustFired() const { return _hasJustFired; }
  bool isReloading() const { return reloading; }
  CharacterMotor* motor() const;

  void Start() override;
  void Update() override;
  // A won match hands the character no more walking, aiming or firing.
  void OnKillAllWin() override { SetEnabled(false); }

  static void Reflect(TypeBuilder<MobileController>& t);

 private:
  void UpdateReload(CharacterMotor& motor);
  // The world direction of the pad's input; zero while there is none.
  Vec3 MovementDirection() const;

  bool _willFire = false;
  bool _hasJustFired = false;
  float _postAimWait = 0;
  double lastShotMoment = -1e9;
  bool reloading = false;
  Ref<CharacterMotor> _characterMotor;
};

}  // namespace lc
