#pragma once
// The kill marker of one enemy. When the enemy dies a skull pops up at its screen position on
// the active HUD's "Popups" and follows it for half a second: yellow when the player's last
// hit on it was critical, white otherwise, with "x N" while the player's combo is above 1.
// The spawner resets it for each life; the player's bullets tell it whether a hit was critical.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/motor/projectile.h"
#include "game/spawning/spawn_hooks.h"

namespace lc {

template <class T>
class TypeBuilder;
class Animation;
class CharacterMotor;
class KillSymbolManager;

inline constexpr Vec4 kCriticalMarkerColor{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Vec4 kPlainMarkerColor{1, 1, 1, 1};
inline constexpr float kPortraitMarkerScale = 3;
inline constexpr float kLandscapeMarkerScale = 5;

class PopupMessageManager : public Behaviour,
                            public SpawnedEnemyPopups,
                            public ProjectileHitMarker {
 public:
  static constexpr float kShowSeconds = 0.5f;

  bool fired = false;
  bool active = false;
  Ref<GameObject> popup;
  Ref<Animation> popupAnimation;
  Ref<GameObject> canvas;
  Ref<KillSymbolManager> symbolMgn;
  Ref<CharacterMotor> playerMotor;
  bool portrait = true;
  bool criticalHit = false;

  void ResetState() override;
  void SetCriticalHit(bool critical) override { criticalHit = critical; }
  void OnDead();
  void UpdatePosition();

  void Start() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<PopupMessageManager>& t);

 private:
  static Routine SpawnText(PopupMessageManager* self);
  void Show(GameObject& marker);
  void Hide();
  bool onScreen_ = false;  // the marker's point was in front of the camera when last placed
};

}  // namespace lc
