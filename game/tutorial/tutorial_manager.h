#pragma once
// The tutorial's director: one explanation panel per lesson, the switches that make each HUD
// control usable or not, and one operation per step. A step hides the last lesson's panel, shows
// the next, switches controls and plays "Critical". The scene enters a step with a panel's
// continue button or a stop flag's message (by the step's name); the tutorial triggers enter the
// steps that wait for the player to do something.
//
// The lesson reached is the panel shown: the director keeps no state of its own. Steps 19 and 21
// leave the game at a time scale of 0.01, steps 20 and 22 give it back.
//
// The HUD layout is chosen when the scene starts, so panels, buttons and controls the scene
// leaves empty are found below the match manager's active layout: the panels and the skip and
// reload buttons under its "Tutorial" part by their field names, the controls by the layout's
// own names.
#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect.h"

namespace lc {

template <class T>
class TypeBuilder;
class Button;
class RectTransform;
class CharacterMotor;
class EnemySpawn;
class GameManager;
class WeaponButton;

class TutorialManager : public Behaviour {
 public:
  // ---- the lessons' panels
  Ref<GameObject> introPanel, movePanel, moveTipPanel, moveStopPanel, coverPanel,
      coverExplanationPanel, vaultPanel, shootPanel, shootExplanationPanel, ammoCounterPanel,
      reloadPanel, automaticFirePanel, automaticFireShootPanel, pistolPanel, armorPanel,
      abilityPanel, locatorPanel, pursuitPanel, enemyAimPanel, killPanel, symbolPanel, scorePanel,
      pausePanel;
  Ref<GameObject> skipButton;
  Ref<GameObject> pauseButton;
  Ref<GameObject> farewellPanel;
  Ref<GameObject> goToGamePanel;

  // ---- what the lessons drive
  Ref<CharacterMotor> hero;
  Ref<GameObject> moveControls;   // the movement pad (2D collider, TouchMovement)
  Ref<GameObject> vaultControls;  // the vault button (2D collider)
  Ref<GameObject> shootControls;  // carries TouchAiming
  Ref<Button> reloadButton;
  Ref<WeaponButton> primaryWpnControls;
  Ref<WeaponButton> secondaryWpnControls;
  Ref<GameObject> abilityControls;  // the dodge button (2D collider)
  Ref<EnemySpawn> enemyControls;
  Ref<GameManager> gameManager;
  Ref<GameObject> moveFlags;  // parent of the movement flags
  Ref<GameObject> stopFlag, coverFlag, vaultFlag;
  Ref<GameObject> vaultWalls, abilityWalls;
  Ref<GameObject> enemy;  // the tutorial's enemy, once spawned

  // ---- control switches
  void ToggleMovementControls(bool state);
  void TurnMovementOn();
  void TurnMovementOff();  // also clears the pad's input
  void TurnVaultOn();
  void TurnVaultOff();
  void TurnShootingOn();
  void TurnShootingOff();
  void TurnReloadOn();
  void TurnReloadOff();
  void TurnPrimaryWpnButtonOn();
  void TurnPrimaryWpnButtonOff();
  void TurnSecondaryWpnButtonOn();
  void TurnSecondaryWpnButtonOff();
  void TurnAbilityOn();
  void TurnAbilityOff();
  void PlayCriticalSound();

  // ---- the steps, in lesson order
  void IntroDone();
  void MoveIntroDone();
  void MoveOutroDone();
  void MoveTutorialDone();
  void StopTutorialOutroDone();
  void CoverTutorialExplanationDone();
  void VaultTutorialIntroDone();
  void VaulTutorialDone();
  void StartShootTutorial();
  void StartAmmoCounterTutorial();
  void StartReloadTutorialIntro();
  void StartAutoFireTutorialIntro();
  void StartAutoFireOutroTutorial();
  void StartPistolTutorialIntro();
  void StartArmorTutorial();
  void StartAbilityTutorialIntro();
  void StartLocatorTutorial();
  void StartEnemyAimIntro();
  void StartEnemyAimOutro();
  void StartEnemyKillIntro();
  void StartEnemyFeedbackIntro();
  void StartScoreIntro();
  void StartPauseTutorial();
  void StartFarewell();
  void GoToGame();
  void QuitTutorial();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<TutorialManager>& t);

 private:
  // Makes the match a tutorial when the scene was not entered through the menu's launch.
  void EnterTutorialMode();
  // Fills what the scene left empty from the active HUD layout.
  void FindLayoutParts();
  // The scene's opening state: the intro panel alone, every control locked, the lesson props
  // put away, the pause button hidden until its lesson.
  void SetOpeningState();
  void SpawnEnemy();
  // The panels that point at the enemy: each is placed on the enemy's feet (the tip of its
  // arrow), and its child "Box", the text, is kept on the screen.
  struct EnemyPanel {
    Ref<GameObject> panel;
    Ref<RectTransform> box;
    Vec2 boxOffset{0};  // the box's place below the tip, as the panel was made
  };
  void GatherEnemyPanels();
  void PlacePanelOnEnemy(const EnemyPanel& p) const;
  // Where the boxes that follow the enemy stay, in screen pixels: the aiming frame, clear of
  // the controls, or the screen less a margin without one.
  ui::Rect PanelRoom(float w, float h) const;

  // Steps 19 and 21 hold the game at a hundredth of its speed, steps 20 and 22 let it go.
  void HoldTime(bool held);

  Ref<GameObject> analyticsManager;
  std::array<EnemyPanel, 3> enemyPanels_;
  bool timeHeld_ = false;
};

}  // namespace lc
