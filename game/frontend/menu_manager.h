#pragma once
// The main menu ("MenuScene"): its panels, the camera slides between them and every button's
// callback. The settings panel lies to the right of the main menu (+cameraOffset), the extras
// panel to the left; a side panel shows once the camera has arrived. Presses are reported as
// analytics events and most play the menu click. Leaving the scene fades out first (the
// FadingScene on the menu's own object).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace lc {

template <class T>
class TypeBuilder;
class Button;
class GameSetupManager;
class Transform;

class MenuManager : public Behaviour {
 public:
  Ref<GameObject> mainMenuPanel;
  Ref<GameObject> levelSelectionPanel;
  Ref<GameObject> settingsPanel;
  Ref<GameObject> extrasPanel;
  Ref<GameObject> creditsPanel;
  Ref<GameObject> galleryPanel;
  float cameraOffset = 5.5f;

  // The main menu's buttons, then the extras panel's, each with a CanvasGroup on its object.
  Ref<Button> ExtrasButton, SettingsButton, SafehouseButton, PlayButton, AchievementsButton,
      QuitButton;
  Ref<Button> CreditsButton, PrivacyButton, HelpButton, GalleryButton, BackButton;

  // ---- buttons
  void LevelSelectionCallback();
  void LeaveLevelSelectionCallback();
  // The first Play of a player who never had the tutorial goes through it.
  void PlayCallback();
  // 1 on the way to a match (the first play), 0 when chosen on its own.
  void TutorialCallback(int cameFromPlay = 0);
  void SettingsCallback();
  void ExtrasCallback();
  void BackCallback();
  void CreditsCallback();
  void GalleryCallback();
  void PrivacyCallback();
  void SupporterPageCallback();
  // The tips screen as a help screen: the tips without a level behind them; its way back
  // returns to the extras panel.
  void HelpCallback();
  void SafehouseCallback();
  void CalibrationCallback();
  void LeaderboardsCallback();
  void AchievementsCallback();
  void QuitCallback();

  GameObject* destPanelObject() const { return destPanel.Get(); }
  static Vec3 MainCameraPosition() { return {0, 0, -1}; }

  void Start() override;

  static void Reflect(TypeBuilder<MenuManager>& t);

 private:
  void PlayMenuEffect();
  GameSetupManager* Setup();
  void ChangeScene(const char* sceneName);
  Routine EnableMainPanelSmoothly();
  Routine OpenExtrasPanel(Ref<GameObject> page);
  Routine MoveToPosition(Ref<GameObject> moving, Vec3 position, float timeToMove,
                         Ref<GameObject> current);
  void DismissMainPanel();
  void EnableMainPanel();
  void SetMainButtons(float alpha, bool interactable);
  void EnableExtrasPanel(bool enabled, float alpha);
  void SlideCamera(Vec3 position, const Ref<GameObject>& current);
  void OpenUrlFromConfig(const char* key);
  void TutorialCallbackMethod(int cameFromPlay) { TutorialCallback(cameFromPlay); }
  void Log(const char* eventName);

  Ref<GameObject> destPanel;
  Ref<GameObject> analyticsManager;
  Ref<GameSetupManager> setupManager;
  bool leaving_ = false;
  // The panel the camera's latest slide shows when it arrives; cleared when the player has gone
  // on elsewhere before it did, so an earlier slide never shows its panel over a later one.
  Ref<GameObject> slidePanel_;
};

// s(s(t)), s(x) = 3x^2 - 2x^3 with x clamped to 0..1: the camera slide's ease.
float MenuSlideEase(float t);

}  // namespace lc
