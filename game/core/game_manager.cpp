#include "game/core/game_manager.h"

#include <array>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/store/save_services.h"
#include "engine/ui/text.h"
#include "game/audio/audio_snapshot_manager.h"
#include "game/core/game_mode.h"
#include "game/core/match_resume_listener.h"
#include "game/core/match_text_targets.h"
#include "game/services/analytics_event.h"
#include "game/services/ggs_manager.h"

namespace lc {
namespace {

// Without a save database (a tool, a test) nothing is kept.
void Store(std::string_view key, int value) {
  if (store::Preferences* prefs = store::CurrentPrefs()) prefs->SetInt(key, value);
}

// Empty references are skipped, so a part missing from a layout is logged once at creation and
// then does no harm to later show and hide calls.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.Get()) go->SetActive(active);
}

void LoadScene(std::string_view name) {
  data::SceneManager* scenes = data::SceneManager::CurrentOrNull();
  if (!scenes) {
    log::Warn("GameManager: no scene manager runs; \"{}\" is not loaded", name);
    return;
  }
  scenes->LoadScene(name);
}

// The named parts of a layout, as paths below its root.
struct Part {
  // A pointer to member, so one table can serve to fill the fields of the manager.
  Ref<GameObject> GameManager::*member;
  const char* path;
};
// The array size must match the number of rows: a surplus element would hold a null member
// pointer, which GetCanvasReferences would dereference. The names must match the objects in all
// eight layouts.
constexpr std::array<Part, 14> kParts{{
    {&GameManager::PausePanel, "PausePanel"},
    {&GameManager::GameOverPanel, "GameOver"},
    {&GameManager::pauseButton, "PauseButton"},
    {&GameManager::analogButton, "Analog Pad"},
    {&GameManager::ammoCounter, "Ammo Counter"},
    {&GameManager::pistolButton, "Secondary Weapon"},
    {&GameManager::armorIcon, "Armor Icon"},
    {&GameManager::dodgeIcon, "Dodge Icon"},
    {&GameManager::vaultIcon, "Vault"},
    {&GameManager::rifleButton, "Primary Weapon"},
    {&GameManager::upperScore, "Upper Score"},
    {&GameManager::aimingframe, "Aiming"},
    {&GameManager::enemiesLeftIndicator, "EnemiesLeft"},
    {&GameManager::fogLayer, "FogLayer"},
}};

// The first text at or below `path` under `root`, inactive objects included.
Ref<Text> TextBelow(GameObject* root, std::string_view path) {
  // Silent on purpose: an absent panel means that ToggleCanvas or GetCanvasReferences has already
  // logged the cause.
  if (!root) return {};
  Transform* t = root->transform().Find(path);
  if (!t) {
    log::Error("GameManager: {} has no \"{}\"", root->Path(), path);
    return {};
  }
  Text* text = t->gameObject().GetComponentInChildren<Text>(true);
  if (!text) log::Error("GameManager: {}/{} holds no text", root->Path(), path);
  return Ref<Text>(text);
}

}  // namespace

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
  t.Field("portraitHUD", &GameManager::portraitHUD, "layout root: portrait, standard");
  t.Field("portraitFlippedHUD", &GameManager::portraitFlippedHUD, "layout root: portrait, flipped");
  t.Field("portraitInvertedHUD", &GameManager::portraitInvertedHUD,
          "layout root: portrait, inverted");
  t.Field("portraitInvertedFlippedHUD", &GameManager::portraitInvertedFlippedHUD,
          "layout root: portrait, inverted and flipped");
  t.Field("landscapeHUD", &GameManager::landscapeHUD, "layout root: landscape, standard");
  t.Field("landscapeFlippedHUD", &GameManager::landscapeFlippedHUD,
          "layout root: landscape, flipped");
  t.Field("landscapeInvertedHUD", &GameManager::landscapeInvertedHUD,
          "layout root: landscape, inverted");
  t.Field("landscapeInvertedFlippedHUD", &GameManager::landscapeInvertedFlippedHUD,
          "layout root: landscape, inverted and flipped");
  t.Field("pauseSnapshotManager", &GameManager::pauseSnapshotManager,
          "object with the AudioSnapshotManager of the pause mix");
  t.Field("PausePanel", &GameManager::PausePanel, "found at creation: \"PausePanel\"");
  t.Field("GameOverPanel", &GameManager::GameOverPanel, "found at creation: \"GameOver\"");
  t.Field("QuickstartPanel", &GameManager::QuickstartPanel, "the quick-start panel");
  t.Field("pauseButton", &GameManager::pauseButton, "found at creation");
  t.Field("analogButton", &GameManager::analogButton, "found at creation");
  t.Field("ammoCounter", &GameManager::ammoCounter, "found at creation");
  t.Field("pistolButton", &GameManager::pistolButton, "found at creation");
  t.Field("armorIcon", &GameManager::armorIcon, "found at creation");
  t.Field("dodgeIcon", &GameManager::dodgeIcon, "found at creation");
  t.Field("vaultIcon", &GameManager::vaultIcon, "found at creation");
  t.Field("rifleButton", &GameManager::rifleButton, "found at creation");
  t.Field("upperScore", &GameManager::upperScore, "found at creation");
  t.Field("aimingframe", &GameManager::aimingframe, "found at creation");
  t.Field("analyticsManager", &GameManager::analyticsManager, "found on the first frame");
  t.Field("activeHUD", &GameManager::activeHUD, "chosen at creation");
  t.Field("enemiesLeftIndicator", &GameManager::enemiesLeftIndicator, "found at creation");
  t.Field("fogLayer", &GameManager::fogLayer, "found at creation");
  t.Method("PauseCallback", &GameManager::PauseCallback);
  t.Method("QuickstartCallback", &GameManager::QuickstartCallback);
  t.Method("SkipCallback", &GameManager::SkipCallback);
  t.Method("QuitCallback", &GameManager::QuitCallback);
  t.Method("GoToGameCallback", &GameManager::GoToGameCallback);
  t.Method("RetryCallback", &GameManager::RetryCallback);
  t.Method("LeaderboardsCallback", &GameManager::LeaderboardsCallback);
  t.Method("ToggleHudItems", &GameManager::ToggleHudItems);
}

// The order matters. ToggleCanvas sets `activeHUD`, GetCanvasReferences searches below it, and the
// last two steps use the references found there.
void GameManager::Awake() {
  ToggleCanvas();
  GetCanvasReferences();
  ToggleHudItems(true);
  HandOutTexts();
}

void GameManager::Start() {
  analyticsManager = World::Current().FindWithTag("AnalyticsManager");
  log::Debug("GameManager: AlreadyPlayed is {} (the tutorial was {}shown before)",
             store::StoredInt("AlreadyPlayed"), store::StoredInt("AlreadyPlayed") ? "" : "not ");
}

void GameManager::Update() {
  const Input* input = Input::CurrentOrNull();
  // While the results are up, Back is ignored, so it cannot open the pause panel over them.
  if (!input || !input->backPressed() || MatchOver()) return;
  // Back closes whichever panel holds the game, as its own button would.
  if (isPaused && QuickstartPanel && QuickstartPanel->activeSelf())
    QuickstartCallback();
  else
    PauseCallback();
}

void GameManager::OnApplicationFocus(bool focused) {
  if (!focused) PauseIfRunning();
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) PauseIfRunning();
}

// PauseCallback is a toggle. If a focus loss and an application pause both arrive, the flag check
// keeps the second one from resuming the game.
void GameManager::PauseIfRunning() {
  if (!isPaused && !MatchOver()) PauseCallback();
}

bool GameManager::MatchOver() const {
  // An empty panel reference, as when no layout was found, counts as a match still running.
  return GameOverPanel && GameOverPanel->activeSelf();
}

std::array<const Ref<GameObject>*, 8> GameManager::Layouts() const {
  return {&portraitHUD,  &portraitFlippedHUD,  &portraitInvertedHUD,  &portraitInvertedFlippedHUD,
          &landscapeHUD, &landscapeFlippedHUD, &landscapeInvertedHUD, &landscapeInvertedFlippedHUD};
}

GameObject* GameManager::ChosenLayout() const {
  const std::array<const Ref<GameObject>*, 8> layouts = Layouts();
  // "InvertedHUD" and "FlippedHUD" store 1 for the standard layout and 0 for the other one.
  const bool landscape = store::StoredInt("Orientation") != 0;
  const bool inverted = store::StoredInt("InvertedHUD", 1) == 0;
  const bool flipped = store::StoredInt("FlippedHUD", 1) == 0;
  const std::size_t index = (landscape ? 4 : 0) + (inverted ? 2 : 0) + (flipped ? 1 : 0);
  GameObject* chosen = layouts[index]->Get();
  if (!chosen) log::Error("GameManager: layout {} of the eight is not set", index);
  return chosen;
}

void GameManager::RequestStoredOrientation() const {
  const ScreenOrientation wanted = store::StoredInt("Orientation") != 0
                                       ? ScreenOrientation::LandscapeLeft
                                       : ScreenOrientation::Portrait;
  if (Screen::Current().orientation != wanted) Screen::Current().RequestOrientation(wanted);
}

void GameManager::ToggleCanvas() {
  for (const Ref<GameObject>* layout : Layouts()) SetActive(*layout, false);
  activeHUD = ChosenLayout();
  ownPlacement_ = {};
  if (!activeHUD) return;
  activeHUD->SetActive(true);
  // A level started directly (not from the menu, which turns the screen) still gets the window
  // shape its layout was made for.
  RequestStoredOrientation();
}

void GameManager::OnLayoutSettingsChanged() {
  GameObject* shown = activeHUD.Get();
  GameObject* wanted = ChosenLayout();
  if (!shown || !wanted) return;
  if (ownPlacement_.empty()) ownPlacement_ = HudPlacement::Capture(*shown);
  if (wanted == shown)
    ownPlacement_.ApplyTo(*shown);
  else
    HudPlacement::Capture(*wanted).ApplyTo(*shown);
  RequestStoredOrientation();
}

void GameManager::GetCanvasReferences() {
  GameObject* root = activeHUD.Get();
  for (const Part& part : kParts) {
    Ref<GameObject>& field = this->*part.member;
    // Clears the field even when there is no layout root, so no reference set in scene data or
    // left from an earlier layout survives.
    field.Reset();
    if (!root) continue;
    if (Transform* t = root->transform().Find(part.path))
      field = &t->gameObject();
    else
      log::Error("GameManager: layout {} has no \"{}\"", root->Path(), part.path);
  }
}

void GameManager::HandOutTexts() {
  if (auto* settings = World::Current().FindObjectOfType<PauseStatusTextTarget>(true)) {
    GameObject* panel = PausePanel.Get();
    PauseStatusTexts texts;
    texts.audioStatus = TextBelow(panel, "Audio/AudioButton");
    texts.autoMoveStatus = TextBelow(panel, "AutoMove/AutoMoveButton");
    texts.orientationStatus = TextBelow(panel, "Orientation/OrientationButton");
    texts.sfxStatus = TextBelow(panel, "SFX/SFXButton");
    texts.vibrateStatus = TextBelow(panel, "Vibrate/VibrateButton");
    texts.language = TextBelow(panel, "Language/LanguageButton");
    texts.renderScaleStatus = TextBelow(panel, "RenderScale/RenderScaleButton");
    texts.frameRateCapStatus = TextBelow(panel, "FrameRateCap/FrameRateCapButton");
    settings->TakePauseStatusTexts(texts);
  }
  if (auto* score = GetComponent<ResultTextTarget>()) {
    GameObject* panel = GameOverPanel.Get();
    ResultTexts texts;
    texts.ScoreResult = TextBelow(panel, "ScoreResult");
    texts.EnemiesKilledResult = TextBelow(panel, "EnemiesKilledResult");
    texts.EnemyTypeResult = TextBelow(panel, "EnemyTypeResult");
    texts.MatchTimeResult = TextBelow(panel, "GameplayResult");
    score->TakeResultTexts(texts);
  }
}

// Covers the in-match controls only. The pause, quick-start and results panels are left as they
// are, so whoever opens or closes a panel switches it separately.
void GameManager::ToggleHudItems(bool isVisible) {
  SetActive(pauseButton, isVisible);
  SetActive(analogButton, isVisible);
  SetActive(ammoCounter, isVisible);
  SetActive(pistolButton, isVisible);
  SetActive(armorIcon, isVisible);
  SetActive(dodgeIcon, isVisible);
  SetActive(vaultIcon, isVisible);
  SetActive(rifleButton, isVisible);
  SetActive(upperScore, isVisible);
  SetActive(aimingframe, isVisible);
  SetActive(fogLayer, isVisible);
  // The counter needs the mode test on every call, or resuming from a pause would reveal it in
  // other modes.
  SetActive(enemiesLeftIndicator,
            isVisible && GameMode::Instance().modeValue == GameModes::CLEAN_HOUSE);
}

void GameManager::PlayPauseSnapshot() {
  if (AudioSnapshotManager* snapshot = pauseSnapshotManager.Get()) snapshot->Play();
}

void GameManager::StopPauseSnapshot() {
  if (AudioSnapshotManager* snapshot = pauseSnapshotManager.Get()) snapshot->Stop();
}

void GameManager::PauseCallback() {
  isPaused = !isPaused;
  if (isPaused) {
    SetActive(PausePanel, true);
    // Over whatever the layout holds beside it (the tutorial's lesson panels and buttons): they
    // neither show through nor take the presses meant for the pause panel.
    if (GameObject* panel = PausePanel.Get()) panel->transform().SetAsLastSibling();
    Time::SetTimeScale(0);
    ToggleHudItems(false);
    PlayPauseSnapshot();
  } else {
    // A quick start still in its first second must not freeze the game after this.
    StopRoutine(quickstartRoutine_);
    Time::SetTimeScale(1);
    SetActive(PausePanel, false);
    ToggleHudItems(true);
    StopPauseSnapshot();
    TellResumed();
  }
}

void GameManager::QuickstartCallback() {
  isPaused = !isPaused;
  StopRoutine(quickstartRoutine_);
  quickstartRoutine_ = {};
  if (isPaused) {
    quickstartRoutine_ = StartRoutine(ShowQuickStart());
  } else {
    Time::SetTimeScale(1);
    SetActive(QuickstartPanel, false);
    ToggleHudItems(true);
    StopPauseSnapshot();
    TellResumed();
  }
}

void GameManager::TellResumed() {
  if (auto* listener = World::Current().FindObjectOfType<MatchResumeListener>())
    listener->OnMatchResumed();
}

Routine GameManager::ShowQuickStart() {
  SetActive(QuickstartPanel, true);
  ToggleHudItems(false);
  PlayPauseSnapshot();
  // The wait counts game time, so it has to come before the scale is set to 0; the other way round
  // the second would never pass.
  co_await WaitSeconds(1.0f);
  Time::SetTimeScale(0);
}

void GameManager::SkipCallback() {
  // Sent before the branch, since both ways out load another scene.
  SendAnalyticsEvent(analyticsManager.Get(), "SkipTutorial");
  if (store::StoredInt("SeeingFirstTimeTutorial") != 0)
    GoToGameCallback();
  else
    QuitCallback();
}

void GameManager::QuitCallback() {
  // Turns only the screen. Outside the tutorial the stored "Orientation" keeps its value, and
  // ToggleCanvas asks for landscape again in the next match if it is set.
  Screen::Current().RequestOrientation(ScreenOrientation::Portrait);
  GameMode& mode = GameMode::Instance();
  // All three settings are rewritten from their flags, and each flag is read before it is cleared.
  // Flags of 1, 0 and 1 for portrait, flip and invert give "Orientation" 1, "FlippedHUD" 1 and
  // "InvertedHUD" 0. Clearing `isTutorial` keeps a second call from rewriting them from the
  // cleared flags.
  if (mode.isTutorial) {
    // The tutorial launch forced portrait and the standard layout; give back what it took.
    Store("Orientation", store::StoredInt("RevertFromPortrait"));
    Store("RevertFromPortrait", 0);
    Store("FlippedHUD", store::StoredInt("RevertFromFlip") == 1 ? 0 : 1);
    Store("RevertFromFlip", 0);
    Store("InvertedHUD", store::StoredInt("RevertFromInvert") == 1 ? 0 : 1);
    Store("RevertFromInvert", 0);
    mode.isTutorial = false;
  }
  // Quitting from a panel that holds the game would otherwise carry the time scale of 0 into the
  // menu.
  Time::SetTimeScale(1);
  LoadScene("MenuScene");
}

void GameManager::GoToGameCallback() {
  if (store::StoredInt("RevertFromPortrait") == 1) {
    Store("RevertFromPortrait", 0);
    Store("Orientation", 1);
    Screen::Current().RequestOrientation(ScreenOrientation::LandscapeLeft);
  }
  if (store::StoredInt("RevertFromFlip") == 1) {
    Store("RevertFromFlip", 0);
    Store("FlippedHUD", 0);
  }
  if (store::StoredInt("RevertFromInvert") == 1) {
    Store("RevertFromInvert", 0);
    Store("InvertedHUD", 0);
  }
  GameMode& mode = GameMode::Instance();
  mode.isTutorial = false;
  // The match the player had chosen, not the tutorial's level again.
  mode.ResumeMatchSelection();
  mode.updateGameModeInfo();
  Time::SetTimeScale(1);
  LoadScene("LoadingScene");
}

void GameManager::RetryCallback() {
  // The time scale belongs to the world, not the scene: a retry from the pause panel would
  // otherwise start the new match frozen.
  Time::SetTimeScale(1);
  data::SceneManager* scenes = data::SceneManager::CurrentOrNull();
  if (!scenes) {
    log::Warn("GameManager: no scene manager runs; the level is not reloaded");
    return;
  }
  // A negative index means the active scene has no place in the build list, so it is reloaded by
  // name instead.
  const int index = scenes->activeSceneBuildIndex();
  if (index >= 0)
    scenes->LoadScene(index);
  else
    scenes->LoadScene(scenes->activeSceneName());  // a scene outside the build list
}

void GameManager::LeaderboardsCallback() {
  // The board of the match just played: the stored selection is the match's.
  GGSManager::Instance().ShowLeaderboardUI();
}

}  // namespace lc
