#pragma once
// The match scene's screen, on the level's object "GameManager". At creation it activates the
// one HUD layout of the eight (portrait or landscape, standard or inverted, standard or flipped)
// that the stored settings ask for, finds the layout's parts by name, and hands the pause
// panel's status texts to the settings component and the results panel's texts to the score
// component (match_text_targets.h). During the match it shows and hides the HUD controls,
// pauses by the time scale with the pause audio snapshot, shows the quick-start panel and serves
// the buttons that leave the match.
//
// Pause and quick start share one paused flag: while either panel holds the game, the next press
// of either button resumes. Escape (or the system back button) toggles the pause and closes the
// quick-start panel; losing the window's focus pauses a running match, and regaining it leaves
// the match paused for the player to resume. A resume gives a running close-quarters encounter
// back its own time scale and HUD (match_resume_listener.h).
//
// A change of orientation or HUD layout from the pause panel reshapes the live layout into the
// one the settings now choose (hud_placement.h): the objects stay, only their places change.
#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/hud_placement.h"
#include "game/core/layout_settings_listener.h"

namespace lc {

template <class T>
class TypeBuilder;
class AudioSnapshotManager;

class GameManager : public Behaviour, public LayoutSettingsListener {
 public:
  // ---- the eight layout roots (designer)
  Ref<GameObject> portraitHUD;
  Ref<GameObject> portraitFlippedHUD;
  Ref<GameObject> portraitInvertedHUD;
  Ref<GameObject> portraitInvertedFlippedHUD;
  Ref<GameObject> landscapeHUD;
  Ref<GameObject> landscapeFlippedHUD;
  Ref<GameObject> landscapeInvertedHUD;
  Ref<GameObject> landscapeInvertedFlippedHUD;
  Ref<AudioSnapshotManager> pauseSnapshotManager;  // the "Pause" snapshot (designer)

  // ---- found below the active layout at creation, except where marked
  Ref<GameObject> PausePanel;            // "PausePanel"
  Ref<GameObject> GameOverPanel;         // "GameOver", the results panel
  Ref<GameObject> QuickstartPanel;       // designer: one panel for every layout
  Ref<GameObject> pauseButton;           // "PauseButton"
  Ref<GameObject> analogButton;          // "Analog Pad"
  Ref<GameObject> ammoCounter;           // "Ammo Counter"
  Ref<GameObject> pistolButton;          // "Secondary Weapon"
  Ref<GameObject> armorIcon;             // "Armor Icon"
  Ref<GameObject> dodgeIcon;             // "Dodge Icon"
  Ref<GameObject> vaultIcon;             // "Vault"
  Ref<GameObject> rifleButton;           // "Primary Weapon"
  Ref<GameObject> upperScore;            // "Upper Score"
  Ref<GameObject> aimingframe;           // "Aiming", the aiming frame whose zone the AI uses
  Ref<GameObject> analyticsManager;      // first frame: the object tagged "AnalyticsManager"
  Ref<GameObject> activeHUD;             // the chosen layout root
  Ref<GameObject> enemiesLeftIndicator;  // "EnemiesLeft"
  Ref<GameObject> fogLayer;              // "FogLayer"

  // ---- buttons (bindable by name from scene data)
  void PauseCallback();
  void QuickstartCallback();
  // Leaves the tutorial: on to the chosen match when it was entered on the way there, else
  // back to the menu.
  void SkipCallback();
  // Back to the menu, giving back the settings a tutorial launch forced.
  void QuitCallback();
  // From the tutorial into the match the player had chosen.
  void GoToGameCallback();
  void RetryCallback();
  void LeaderboardsCallback();

  // Shows or hides the HUD controls; the enemies-left counter shows only in a kill-all match.
  void ToggleHudItems(bool isVisible);
  // Deactivates every layout and activates the one the stored settings choose.
  void ToggleCanvas();
  // Finds the named parts below the active layout; a missing one is logged as a scene error.
  void GetCanvasReferences();

  // Puts the live layout where the layout the stored settings choose has its elements, and turns
  // the window to match.
  void OnLayoutSettingsChanged() override;

  bool IsPaused() const { return isPaused; }
  // The results panel is up: the match has ended, won or lost.
  bool MatchOver() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

  static void Reflect(TypeBuilder<GameManager>& t);

 private:
  // Opens the quick-start panel, then holds the game after one second of game time.
  Routine ShowQuickStart();
  void HandOutTexts();
  // Pauses a match that is running: not paused, not showing its results.
  void PauseIfRunning();
  // A mode that holds the match (a close-quarters encounter) takes back its time scale and
  // hides the controls again.
  void TellResumed();
  void PlayPauseSnapshot();
  void StopPauseSnapshot();

  // The eight layout roots, indexed landscape*4 + inverted*2 + flipped.
  std::array<const Ref<GameObject>*, 8> Layouts() const;
  // The layout root the stored settings choose now.
  GameObject* ChosenLayout() const;
  void RequestStoredOrientation() const;

  bool isPaused = false;
  RoutineId quickstartRoutine_;
  HudPlacement ownPlacement_;  // the active layout's placement before it was first reshaped
};

}  // namespace lc
