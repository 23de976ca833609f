#include "game/hud/tap_to_kill_popup_manager.h"

#include <optional>

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/ai/ai_controller.h"
#include "game/core/game_manager.h"
#include "game/hud/marker_pools.h"
#include "game/hud/marker_projection.h"
#include "game/motor/character_motor.h"
#include "game/motor/motor_messages.h"
#include "game/spawning/enemy_spawn.h"

namespace lc {

void TapToKillPopupManager::Reflect(TypeBuilder<TapToKillPopupManager>& t) {
  t.Field("expired", &TapToKillPopupManager::expired)
      .Field("popup", &TapToKillPopupManager::popup, "the marker held")
      .Field("canvas", &TapToKillPopupManager::canvas, "the active HUD's \"Popups\"");
  t.On(kOnDead, &TapToKillPopupManager::OnDead);
}

void TapToKillPopupManager::Start() {
  World& world = World::Current();
  if (GameObject* managerObject = world.Find("GameManager")) {
    gameManager.Set(managerObject->GetComponent<GameManager>());
    spawner.Set(managerObject->GetComponent<EnemySpawn>());
  }
  myAI.Set(GetComponent<AIController>());
  myMotor.Set(GetComponent<CharacterMotor>());
  symbolMgn.Set(world.FindObjectOfType<PopupSymbolManager>());
  if (const GameManager* manager = gameManager.Get())
    if (const GameObject* hud = manager->activeHUD.Get())
      if (Transform* popups = hud->transform().Find("Popups")) canvas.Set(&popups->gameObject());
  Take();
}

void TapToKillPopupManager::Take() {
  // The pool is built on its owner's first frame, which can come after this copy's (the HUD is
  // put up a moment after the level starts): a copy without a marker asks again each frame.
  if (given_ || popup) return;
  if (!symbolMgn) symbolMgn.Set(World::Current().FindObjectOfType<PopupSymbolManager>());
  PopupSymbolManager* symbols = symbolMgn.Get();
  GameObject* marker =
      symbols && symbols->TapToKillSymbolPool ? symbols->TapToKillSymbolPool->Get() : nullptr;
  if (!marker) return;
  marker->transform().SetParent(canvas ? &canvas.Get()->transform() : nullptr, true);
  popup.Set(marker);
}

void TapToKillPopupManager::GiveBack() {
  given_ = true;
  GameObject* marker = popup.Get();
  if (!marker) return;
  marker->SetActive(false);
  if (PopupSymbolManager* symbols = symbolMgn.Get(); symbols && symbols->TapToKillSymbolPool)
    symbols->TapToKillSymbolPool->Put(*marker);
  popup.Reset();
}

void TapToKillPopupManager::Update() {
  const EnemySpawn* spawn = spawner.Get();
  const GameManager* manager = gameManager.Get();
  const GameObject* gameOver = manager ? manager->GameOverPanel.Get() : nullptr;
  if ((spawn && spawn->numberOfKills > 0) || (gameOver && gameOver->activeInHierarchy()) ||
      expired) {
    if (!given_) GiveBack();
    return;
  }
  Take();
  GameObject* marker = popup.Get();
  if (!marker) return;
  const AIController* ai = myAI.Get();
  const CharacterMotor* motor = myMotor.Get();
  const Camera* camera = Camera::main();
  // Seen in an earlier frame, the body may be behind the camera by now.
  const std::optional<Vec2> screen = ai && ai->isVisible && motor && camera
                                         ? ScreenPointInFront(*camera, motor->Body())
                                         : std::nullopt;
  if (screen) {
    marker->transform().SetPosition(Vec3(*screen, 0));
    if (!marker->activeSelf()) marker->SetActive(true);
  } else if (marker->activeSelf()) {
    marker->SetActive(false);
  }
}

}  // namespace lc
