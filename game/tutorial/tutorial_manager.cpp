#include "game/tutorial/tutorial_manager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/store/save_services.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/ai/ai_controller.h"
#include "game/audio/audio_manager.h"
#include "game/controls/touch_aiming.h"
#include "game/controls/touch_movement.h"
#include "game/controls/weapon_button.h"
#include "game/core/game_manager.h"
#include "game/core/game_mode.h"
#include "game/hud/marker_projection.h"
#include "game/motor/character_motor.h"
#include "game/services/analytics_event.h"
#include "game/spawning/enemy_spawn.h"

namespace lc {
namespace {

// The game runs this slowly while a panel explains the enemy in front of the player.
constexpr float kHeldTimeScale = 0.01f;
// Pixels kept between a panel that follows the enemy and the screen's edges.
constexpr float kEdgeMargin = 24;

void Store(std::string_view key, int value) {
  if (store::Preferences* prefs = store::CurrentPrefs()) prefs->SetInt(key, value);
}

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.Get()) go->SetActive(shown);
}

void EnableCollider(const Ref<GameObject>& control, bool enabled) {
  if (GameObject* go = control.Get())
    if (auto* collider = go->GetComponent<BoxCollider2D>()) collider->SetEnabled(enabled);
}

void SetCanPress(const Ref<WeaponButton>& button, bool canPress) {
  if (WeaponButton* b = button.Get()) b->canPress = canPress;
}

using Step = void (TutorialManager::*)();
struct NamedStep {
  const char* name;
  Step step;
};
// Scene data (buttons, stop flags' messages) calls the steps by these names.
constexpr std::array<NamedStep, 26> kSteps{{
    {"IntroDone", &TutorialManager::IntroDone},
    {"MoveIntroDone", &TutorialManager::MoveIntroDone},
    {"MoveOutroDone", &TutorialManager::MoveOutroDone},
    {"MoveTutorialDone", &TutorialManager::MoveTutorialDone},
    {"StopTutorialOutroDone", &TutorialManager::StopTutorialOutroDone},
    {"CoverTutorialExplanationDone", &TutorialManager::CoverTutorialExplanationDone},
    {"VaultTutorialIntroDone", &TutorialManager::VaultTutorialIntroDone},
    {"VaulTutorialDone", &TutorialManager::VaulTutorialDone},
    {"StartShootTutorial", &TutorialManager::StartShootTutorial},
    {"StartAmmoCounterTutorial", &TutorialManager::StartAmmoCounterTutorial},
    {"StartReloadTutorialIntro", &TutorialManager::StartReloadTutorialIntro},
    {"StartAutoFireTutorialIntro", &TutorialManager::StartAutoFireTutorialIntro},
    {"StartAutoFireOutroTutorial", &TutorialManager::StartAutoFireOutroTutorial},
    {"StartPistolTutorialIntro", &TutorialManager::StartPistolTutorialIntro},
    {"StartArmorTutorial", &TutorialManager::StartArmorTutorial},
    {"StartAbilityTutorialIntro", &TutorialManager::StartAbilityTutorialIntro},
    {"StartLocatorTutorial", &TutorialManager::StartLocatorTutorial},
    {"StartEnemyAimIntro", &TutorialManager::StartEnemyAimIntro},
    {"StartEnemyAimOutro", &TutorialManager::StartEnemyAimOutro},
    {"StartEnemyKillIntro", &TutorialManager::StartEnemyKillIntro},
    {"StartEnemyFeedbackIntro", &TutorialManager::StartEnemyFeedbackIntro},
    {"StartScoreIntro", &TutorialManager::StartScoreIntro},
    {"StartPauseTutorial", &TutorialManager::StartPauseTutorial},
    {"StartFarewell", &TutorialManager::StartFarewell},
    {"GoToGame", &TutorialManager::GoToGame},
    {"QuitTutorial", &TutorialManager::QuitTutorial},
}};

struct NamedPanel {
  const char* name;
  Ref<GameObject> TutorialManager::*field;
};
constexpr std::array<NamedPanel, 27> kPanels{{
    {"introPanel", &TutorialManager::introPanel},
    {"movePanel", &TutorialManager::movePanel},
    {"moveTipPanel", &TutorialManager::moveTipPanel},
    {"moveStopPanel", &TutorialManager::moveStopPanel},
    {"coverPanel", &TutorialManager::coverPanel},
    {"coverExplanationPanel", &TutorialManager::coverExplanationPanel},
    {"vaultPanel", &TutorialManager::vaultPanel},
    {"shootPanel", &TutorialManager::shootPanel},
    {"shootExplanationPanel", &TutorialManager::shootExplanationPanel},
    {"ammoCounterPanel", &TutorialManager::ammoCounterPanel},
    {"reloadPanel", &TutorialManager::reloadPanel},
    {"automaticFirePanel", &TutorialManager::automaticFirePanel},
    {"automaticFireShootPanel", &TutorialManager::automaticFireShootPanel},
    {"pistolPanel", &TutorialManager::pistolPanel},
    {"armorPanel", &TutorialManager::armorPanel},
    {"abilityPanel", &TutorialManager::abilityPanel},
    {"locatorPanel", &TutorialManager::locatorPanel},
    {"pursuitPanel", &TutorialManager::pursuitPanel},
    {"enemyAimPanel", &TutorialManager::enemyAimPanel},
    {"killPanel", &TutorialManager::killPanel},
    {"symbolPanel", &TutorialManager::symbolPanel},
    {"scorePanel", &TutorialManager::scorePanel},
    {"pausePanel", &TutorialManager::pausePanel},
    {"farewellPanel", &TutorialManager::farewellPanel},
    {"goToGamePanel", &TutorialManager::goToGamePanel},
    {"skipButton", &TutorialManager::skipButton},
    {"pauseButton", &TutorialManager::pauseButton},
}};

const std::vector<Message<void>>& StepMessages() {
  static const std::vector<Message<void>> messages = [] {
    std::vector<Message<void>> out;
    out.reserve(kSteps.size());
    for (const NamedStep& s : kSteps) out.emplace_back(s.name);
    return out;
  }();
  return messages;
}

}  // namespace

void TutorialManager::Reflect(TypeBuilder<TutorialManager>& t) {
  for (const NamedPanel& p : kPanels) t.Field(p.name, p.field, "empty: found in the layout");
  t.Field("hero", &TutorialManager::hero, "the player's motor; empty: the object tagged Player");
  t.Field("moveControls", &TutorialManager::moveControls, "empty: the layout's movement pad");
  t.Field("vaultControls", &TutorialManager::vaultControls, "empty: the layout's vault button");
  t.Field("shootControls", &TutorialManager::shootControls, "empty: the layout's aiming frame");
  t.Field("reloadButton", &TutorialManager::reloadButton,
          "empty: the Button of the layout's Tutorial/ReloadButton");
  t.Field("primaryWpnControls", &TutorialManager::primaryWpnControls,
          "empty: the layout's primary weapon button");
  t.Field("secondaryWpnControls", &TutorialManager::secondaryWpnControls,
          "empty: the layout's secondary weapon button");
  t.Field("abilityControls", &TutorialManager::abilityControls, "empty: the layout's dodge button");
  t.Field("enemyControls", &TutorialManager::enemyControls, "the scene's spawner");
  t.Field("gameManager", &TutorialManager::gameManager, "the match manager");
  t.Field("moveFlags", &TutorialManager::moveFlags, "parent of the movement flags");
  t.Field("stopFlag", &TutorialManager::stopFlag);
  t.Field("coverFlag", &TutorialManager::coverFlag);
  t.Field("vaultFlag", &TutorialManager::vaultFlag);
  t.Field("vaultWalls", &TutorialManager::vaultWalls);
  t.Field("abilityWalls", &TutorialManager::abilityWalls);
  t.Field("enemy", &TutorialManager::enemy, "set when the enemy is spawned");

  const std::vector<Message<void>>& messages = StepMessages();
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    t.Method(kSteps[i].name, kSteps[i].step);
    t.On(messages[i], kSteps[i].step);
  }
  t.Method("ToggleMovementControls", &TutorialManager::ToggleMovementControls);
  t.Method("TurnMovementOn", &TutorialManager::TurnMovementOn);
  t.Method("TurnMovementOff", &TutorialManager::TurnMovementOff);
  t.Method("TurnVaultOn", &TutorialManager::TurnVaultOn);
  t.Method("TurnVaultOff", &TutorialManager::TurnVaultOff);
  t.Method("TurnShootingOn", &TutorialManager::TurnShootingOn);
  t.Method("TurnShootingOff", &TutorialManager::TurnShootingOff);
  t.Method("TurnReloadOn", &TutorialManager::TurnReloadOn);
  t.Method("TurnReloadOff", &TutorialManager::TurnReloadOff);
  t.Method("TurnPrimaryWpnButtonOn", &TutorialManager::TurnPrimaryWpnButtonOn);
  t.Method("TurnPrimaryWpnButtonOff", &TutorialManager::TurnPrimaryWpnButtonOff);
  t.Method("TurnSecondaryWpnButtonOn", &TutorialManager::TurnSecondaryWpnButtonOn);
  t.Method("TurnSecondaryWpnButtonOff", &TutorialManager::TurnSecondaryWpnButtonOff);
  t.Method("TurnAbilityOn", &TutorialManager::TurnAbilityOn);
  t.Method("TurnAbilityOff", &TutorialManager::TurnAbilityOff);
  t.Method("PlayCriticalSound", &TutorialManager::PlayCriticalSound);
}

void TutorialManager::Awake() {
  EnterTutorialMode();
  FindLayoutParts();
  GatherEnemyPanels();
  SetOpeningState();
}

void TutorialManager::Start() {
  analyticsManager = World::Current().FindWithTag("AnalyticsManager");
  SendAnalyticsEvent(analyticsManager.Get(), "tutorialStart");
}

void TutorialManager::EnterTutorialMode() {
  GameMode& mode = GameMode::Instance();
  if (mode.isTutorial) return;
  // Started on its own (a developer's --scene, a test), not through the menu's launch, which
  // forces portrait and the standard layout and records what it changed. Record the settings
  // as they stand instead, so that every way out gives back exactly these.
  Store("RevertFromPortrait", store::StoredInt("Orientation") == 1 ? 1 : 0);
  Store("RevertFromFlip", store::StoredInt("FlippedHUD", 1) == 0 ? 1 : 0);
  Store("RevertFromInvert", store::StoredInt("InvertedHUD", 1) == 0 ? 1 : 0);
  mode.isTutorial = true;
  mode.updateGameModeInfo();
}

void TutorialManager::FindLayoutParts() {
  if (!hero)
    if (GameObject* player = World::Current().FindWithTag("Player"))
      hero.Set(player->GetComponent<CharacterMotor>());
  GameManager* match = gameManager.Get();
  if (!match) return;  // everything is set by the scene, or the tutorial cannot end
  GameObject* layout = match->activeHUD.Get();
  if (!layout) {
    log::Error("TutorialManager: no HUD layout is active; the panels cannot be found");
    return;
  }
  Transform* parts = layout->transform().Find("Tutorial");
  if (parts) {
    for (const NamedPanel& p : kPanels) {
      Ref<GameObject>& field = this->*p.field;
      if (field) continue;
      if (Transform* found = parts->Find(p.name)) field = &found->gameObject();
    }
    if (!skipButton)
      if (Transform* found = parts->Find("SkipButton")) skipButton = &found->gameObject();
    if (!reloadButton)
      if (Transform* found = parts->Find("ReloadButton"))
        reloadButton.Set(found->gameObject().GetComponent<Button>());
  } else {
    log::Error("TutorialManager: layout {} has no \"Tutorial\" part", layout->Path());
  }
  if (!pauseButton) pauseButton = match->pauseButton;
  if (!moveControls) moveControls = match->analogButton;
  if (!vaultControls) vaultControls = match->vaultIcon;
  if (!shootControls) shootControls = match->aimingframe;
  if (!abilityControls) abilityControls = match->dodgeIcon;
  if (!primaryWpnControls && match->rifleButton)
    primaryWpnControls.Set(match->rifleButton->GetComponent<WeaponButton>());
  if (!secondaryWpnControls && match->pistolButton)
    secondaryWpnControls.Set(match->pistolButton->GetComponent<WeaponButton>());
}

void TutorialManager::SetOpeningState() {
  for (const NamedPanel& p : kPanels) Show(this->*p.field, false);
  Show(introPanel, true);
  Show(skipButton, true);
  for (Ref<GameObject>* prop :
       {&moveFlags, &stopFlag, &coverFlag, &vaultFlag, &vaultWalls, &abilityWalls})
    Show(*prop, false);
  ToggleMovementControls(false);
  TurnVaultOff();
  TurnShootingOff();
  TurnReloadOff();
  TurnPrimaryWpnButtonOff();
  TurnSecondaryWpnButtonOff();
  TurnAbilityOff();
}

void TutorialManager::GatherEnemyPanels() {
  const std::array<const Ref<GameObject>*, 3> panels{&killPanel, &enemyAimPanel, &symbolPanel};
  for (std::size_t i = 0; i < panels.size(); ++i) {
    EnemyPanel& p = enemyPanels_[i];
    p.panel = *panels[i];
    GameObject* go = p.panel.Get();
    Transform* box = go ? go->transform().Find("Box") : nullptr;
    p.box.Set(box ? box->gameObject().GetComponent<RectTransform>() : nullptr);
    if (p.box) p.boxOffset = p.box->anchoredPosition();
  }
}

void TutorialManager::HoldTime(bool held) {
  timeHeld_ = held;
  Time::SetTimeScale(held ? kHeldTimeScale : 1);
}

void TutorialManager::Update() {
  // A pause in the middle of a held lesson (the pause button, the window losing focus) gives
  // the game back its full speed when it ends; the lesson still holds it.
  const GameManager* match = gameManager.Get();
  if (timeHeld_ && !(match && match->IsPaused()) && Time::timeScale() != kHeldTimeScale)
    Time::SetTimeScale(kHeldTimeScale);
}

void TutorialManager::LateUpdate() {
  if (!enemy) return;
  for (const EnemyPanel& p : enemyPanels_) PlacePanelOnEnemy(p);
}

void TutorialManager::PlacePanelOnEnemy(const EnemyPanel& p) const {
  GameObject* go = p.panel.Get();
  const Camera* camera = Camera::main();
  if (!go || !camera) return;
  const Screen& screen = Screen::Current();
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  // An enemy behind the camera counts as just off the screen on the side he is on, where his
  // off-screen marker is, rather than at his mirrored projection.
  const Vec2 point =
      OffFrameTarget(camera->WorldToScreenPoint(enemy->transform().position()),
                     Vec2(camera->ViewportToScreenPoint(Vec3(0.5f, 0.5f, 0))), {0, 0, w, h});
  const ui::Rect room = PanelRoom(w, h);
  const auto inside = [](float v, float lo, float hi) {
    return std::clamp(v, lo, std::max(lo, hi));
  };
  // An enemy off the screen is pointed at from the edge of the room, beside his off-screen
  // marker, rather than from the screen's edge, where the controls are.
  const bool seen = point.x >= 0 && point.x <= w && point.y >= 0 && point.y <= h;
  const ui::Rect tipRoom =
      seen ? ui::Rect{kEdgeMargin, kEdgeMargin, w - 2 * kEdgeMargin, h - 2 * kEdgeMargin} : room;
  const Vec3 tip(inside(point.x, tipRoom.x, tipRoom.x + tipRoom.width),
                 inside(point.y, tipRoom.y, tipRoom.y + tipRoom.height), 0);
  go->transform().SetPosition(tip);
  // The text box slides along to stay in the room while the panel itself, its arrow's tip,
  // stays on the enemy.
  RectTransform* box = p.box.Get();
  if (!box) return;
  box->SetAnchoredPosition(p.boxOffset);
  const ui::Rect r = box->screenRect();
  const Vec3 at = box->transform().position();
  const float halfW = r.width * 0.5f, halfH = r.height * 0.5f;
  box->transform().SetPosition({inside(tip.x, room.x + halfW, room.x + room.width - halfW),
                                inside(at.y, room.y + halfH, room.y + room.height - halfH), 0});
}

ui::Rect TutorialManager::PanelRoom(float w, float h) const {
  ui::Rect room{kEdgeMargin, kEdgeMargin, w - 2 * kEdgeMargin, h - 2 * kEdgeMargin};
  // The aiming frame is the part of the screen the HUD keeps clear of its controls.
  if (const GameObject* frame = shootControls.Get())
    if (const auto* rect = frame->GetComponent<RectTransform>()) {
      const ui::Rect r = rect->screenRect();
      if (r.width > 0 && r.height > 0) room = r;
    }
  // The tutorial's own buttons sit over the controls' clusters and may reach into it (a tall
  // screen's reload button): the room ends short of them, on the side they are on.
  const GameObject* reload = reloadButton ? &reloadButton->gameObject() : nullptr;
  for (const GameObject* button : {reload, static_cast<const GameObject*>(skipButton.Get())}) {
    const auto* rect = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    const ui::Rect b = rect->screenRect();
    const bool across = b.x < room.x + room.width && room.x < b.x + b.width;
    if (!across || b.y >= room.y + room.height || room.y >= b.y + b.height) continue;
    float lo = room.y, hi = room.y + room.height;
    if (b.center().y < room.center().y)
      lo = b.y + b.height + kEdgeMargin;
    else
      hi = b.y - kEdgeMargin;
    room.y = lo;
    room.height = std::max(0.0f, hi - lo);
  }
  return room;
}

// ---- control switches

void TutorialManager::ToggleMovementControls(bool state) {
  EnableCollider(moveControls, state);
}
void TutorialManager::TurnMovementOn() {
  ToggleMovementControls(true);
}
void TutorialManager::TurnMovementOff() {
  ToggleMovementControls(false);
  if (GameObject* pad = moveControls.Get())
    if (auto* movement = pad->GetComponent<TouchMovement>()) movement->ResetAnalog();
}
void TutorialManager::TurnVaultOn() {
  EnableCollider(vaultControls, true);
}
void TutorialManager::TurnVaultOff() {
  EnableCollider(vaultControls, false);
}
void TutorialManager::TurnShootingOn() {
  if (GameObject* go = shootControls.Get())
    if (auto* aiming = go->GetComponent<TouchAiming>()) aiming->SetEnabled(true);
}
void TutorialManager::TurnShootingOff() {
  if (GameObject* go = shootControls.Get())
    if (auto* aiming = go->GetComponent<TouchAiming>()) aiming->SetEnabled(false);
}
void TutorialManager::TurnReloadOn() {
  if (Button* b = reloadButton.Get()) b->SetEnabled(true);
}
void TutorialManager::TurnReloadOff() {
  if (Button* b = reloadButton.Get()) b->SetEnabled(false);
}
void TutorialManager::TurnPrimaryWpnButtonOn() {
  SetCanPress(primaryWpnControls, true);
}
void TutorialManager::TurnPrimaryWpnButtonOff() {
  SetCanPress(primaryWpnControls, false);
}
void TutorialManager::TurnSecondaryWpnButtonOn() {
  SetCanPress(secondaryWpnControls, true);
}
void TutorialManager::TurnSecondaryWpnButtonOff() {
  SetCanPress(secondaryWpnControls, false);
}
void TutorialManager::TurnAbilityOn() {
  EnableCollider(abilityControls, true);
}
void TutorialManager::TurnAbilityOff() {
  EnableCollider(abilityControls, false);
}

void TutorialManager::PlayCriticalSound() {
  AudioManager::Instance().Play3DSound("Critical", transform().position());
}

// ---- the steps

void TutorialManager::IntroDone() {
  Show(introPanel, false);
  Show(movePanel, true);
  PlayCriticalSound();
}

void TutorialManager::MoveIntroDone() {
  Show(movePanel, false);
  Show(moveTipPanel, true);
  PlayCriticalSound();
}

void TutorialManager::MoveOutroDone() {
  Show(moveTipPanel, false);
  TurnMovementOn();
  Show(moveFlags, true);
  PlayCriticalSound();
}

void TutorialManager::MoveTutorialDone() {
  // The player stops where the last flag was: a pad held through the lesson's change would
  // walk him past the stop flag.
  TurnMovementOff();
  Show(moveStopPanel, true);
  Show(moveFlags, false);
  Show(stopFlag, true);
  TurnMovementOn();
  PlayCriticalSound();
}

void TutorialManager::StopTutorialOutroDone() {
  Show(moveStopPanel, false);
  Show(stopFlag, false);
  Show(coverPanel, true);
  Show(coverFlag, true);
  PlayCriticalSound();
}

void TutorialManager::CoverTutorialExplanationDone() {
  Show(coverFlag, false);
  Show(coverPanel, false);
  Show(coverExplanationPanel, true);
  TurnMovementOff();
  PlayCriticalSound();
}

void TutorialManager::VaultTutorialIntroDone() {
  Show(coverExplanationPanel, false);
  Show(vaultPanel, true);
  Show(vaultFlag, true);
  Show(vaultWalls, true);
  TurnMovementOn();
  TurnVaultOn();
  PlayCriticalSound();
}

void TutorialManager::VaulTutorialDone() {
  Show(vaultPanel, false);
  Show(vaultFlag, false);
  Show(vaultWalls, false);
  TurnMovementOff();
  TurnVaultOff();
  Show(shootPanel, true);
  PlayCriticalSound();
}

void TutorialManager::StartShootTutorial() {
  Show(shootPanel, false);
  Show(shootExplanationPanel, true);
  TurnShootingOn();
  PlayCriticalSound();
}

void TutorialManager::StartAmmoCounterTutorial() {
  Show(shootExplanationPanel, false);
  TurnShootingOff();
  Show(ammoCounterPanel, true);
  PlayCriticalSound();
}

void TutorialManager::StartReloadTutorialIntro() {
  Show(ammoCounterPanel, false);
  Show(reloadPanel, true);
  TurnReloadOn();
  PlayCriticalSound();
}

void TutorialManager::StartAutoFireTutorialIntro() {
  Show(reloadPanel, false);
  TurnReloadOff();
  Show(automaticFirePanel, true);
  TurnPrimaryWpnButtonOn();
  PlayCriticalSound();
}

void TutorialManager::StartAutoFireOutroTutorial() {
  Show(automaticFirePanel, false);
  TurnPrimaryWpnButtonOff();
  Show(automaticFireShootPanel, true);
  TurnShootingOn();
  PlayCriticalSound();
}

void TutorialManager::StartPistolTutorialIntro() {
  Show(automaticFireShootPanel, false);
  TurnShootingOff();
  Show(pistolPanel, true);
  TurnSecondaryWpnButtonOn();
  PlayCriticalSound();
}

void TutorialManager::StartArmorTutorial() {
  Show(pistolPanel, false);
  Show(armorPanel, true);
  TurnSecondaryWpnButtonOff();
  PlayCriticalSound();
}

void TutorialManager::StartAbilityTutorialIntro() {
  Show(armorPanel, false);
  Show(abilityPanel, true);
  Show(abilityWalls, true);
  TurnAbilityOn();
  TurnMovementOn();
  TurnShootingOn();
  PlayCriticalSound();
}

void TutorialManager::StartLocatorTutorial() {
  Show(abilityPanel, false);
  Show(abilityWalls, false);
  TurnAbilityOff();
  TurnMovementOff();
  TurnShootingOff();
  SpawnEnemy();
  Show(locatorPanel, true);
  PlayCriticalSound();
}

void TutorialManager::SpawnEnemy() {
  EnemySpawn* spawner = enemyControls.Get();
  if (!spawner) {
    log::Error("TutorialManager: no spawner; the tutorial has no enemy");
    return;
  }
  spawner->Generate();
  enemy = World::Current().FindWithTag("Enemy");
  GameObject* go = enemy.Get();
  if (!go) {
    log::Error("TutorialManager: the spawner made no enemy");
    return;
  }
  // Unaware until its lesson, and never a danger: the player learns on it, not from it.
  if (auto* ai = go->GetComponent<AIController>()) {
    ai->View.SightDistance = 1;
    ai->View.NoticeDistance = 1;
    ai->View.CommunicationDistance = 1;
    ai->Fighting.WeaponToUse = 1;
    ai->Behaviour.CanFire = false;
  }
  if (auto* motor = go->GetComponent<CharacterMotor>()) motor->CurrentWeapon = 1;
}

void TutorialManager::StartEnemyAimIntro() {
  if (GameObject* go = enemy.Get())
    if (auto* ai = go->GetComponent<AIController>()) {
      ai->View.SightDistance = 8;
      ai->View.NoticeDistance = 600;
      ai->View.CommunicationDistance = 8;
    }
  Show(locatorPanel, false);
  Show(pursuitPanel, true);
  PlayCriticalSound();
}

void TutorialManager::StartEnemyAimOutro() {
  Show(pursuitPanel, false);
  HoldTime(true);
  Show(enemyAimPanel, true);
  PlayCriticalSound();
}

void TutorialManager::StartEnemyKillIntro() {
  Show(enemyAimPanel, false);
  Show(killPanel, true);
  TurnShootingOn();
  HoldTime(false);
  PlayCriticalSound();
}

void TutorialManager::StartEnemyFeedbackIntro() {
  Show(killPanel, false);
  TurnShootingOff();
  HoldTime(true);
  Show(symbolPanel, true);
  PlayCriticalSound();
}

void TutorialManager::StartScoreIntro() {
  HoldTime(false);
  Show(symbolPanel, false);
  Show(scorePanel, true);
  PlayCriticalSound();
}

void TutorialManager::StartPauseTutorial() {
  Show(scorePanel, false);
  Show(pausePanel, true);
  Show(pauseButton, true);
  Show(skipButton, false);
  PlayCriticalSound();
}

void TutorialManager::StartFarewell() {
  Show(pausePanel, false);
  if (store::StoredInt("SeeingFirstTimeTutorial") != 0)
    Show(goToGamePanel, true);
  else
    Show(farewellPanel, true);
  PlayCriticalSound();
}

void TutorialManager::GoToGame() {
  SendAnalyticsEvent(analyticsManager.Get(), "tutorialEndToGame");
  if (GameManager* match = gameManager.Get()) match->GoToGameCallback();
}

void TutorialManager::QuitTutorial() {
  SendAnalyticsEvent(analyticsManager.Get(), "tutorialEnd");
  if (GameManager* match = gameManager.Get()) match->QuitCallback();
}

}  // namespace lc
