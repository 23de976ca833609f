#include "game/hud/popup_message_manager.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "engine/anim/animation.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/store/preferences.h"
#include "engine/store/save_services.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/hud/kill_pop_up.h"
#include "game/hud/marker_pools.h"
#include "game/hud/marker_projection.h"
#include "game/motor/character_motor.h"
#include "game/motor/motor_messages.h"

namespace lc {

void PopupMessageManager::Reflect(TypeBuilder<PopupMessageManager>& t) {
  t.Field("fired", &PopupMessageManager::fired)
      .Field("active", &PopupMessageManager::active)
      .Field("popup", &PopupMessageManager::popup, "the kill marker shown")
      .Field("canvas", &PopupMessageManager::canvas, "the active HUD's \"Popups\"")
      .Field("portrait", &PopupMessageManager::portrait)
      .Field("criticalHit", &PopupMessageManager::criticalHit);
  t.Method("ResetState", &PopupMessageManager::ResetState);
  t.On(kOnDead, &PopupMessageManager::OnDead);
}

void PopupMessageManager::Start() {
  World& world = World::Current();
  if (const GameObject* managerObject = world.Find("GameManager"))
    if (const auto* manager = managerObject->GetComponent<GameManager>())
      if (const GameObject* hud = manager->activeHUD.Get())
        if (Transform* popups = hud->transform().Find("Popups")) {
          canvas.Set(&popups->gameObject());
          symbolMgn.Set(popups->gameObject().GetComponent<KillSymbolManager>());
        }
  if (const GameObject* player = world.FindWithTag("Player"))
    playerMotor.Set(player->GetComponent<CharacterMotor>());
  const store::Preferences* prefs = store::CurrentPrefs();
  portrait = !prefs || prefs->GetInt("Orientation", 0) == 0;
}

void PopupMessageManager::ResetState() {
  fired = false;
  active = false;
  popup.Reset();
  popupAnimation.Reset();
}

void PopupMessageManager::OnDead() {
  if (fired) return;
  fired = true;
  StartRoutine(SpawnText(this));
}

void PopupMessageManager::OnDisable() {
  // A body given back to its pool before the half second is out stops the routine with it:
  // the marker goes home here instead of staying on the HUD.
  if (!active) return;
  Hide();
  active = false;
  popup.Reset();
  popupAnimation.Reset();
}

void PopupMessageManager::Update() {
  if (!active) return;
  UpdatePosition();
  // Shown, the marker waits hidden while its point is behind the camera.
  if (GameObject* marker = popup.Get(); marker && marker->activeSelf() != onScreen_)
    marker->SetActive(onScreen_);
}

void PopupMessageManager::UpdatePosition() {
  GameObject* marker = popup.Get();
  const Camera* camera = Camera::main();
  if (!marker || !camera) return;
  Transform* parent = canvas ? &canvas.Get()->transform() : nullptr;
  if (marker->transform().parent() != parent) marker->transform().SetParent(parent, false);
  // A point behind the camera has no place on the screen; its projection is a mirror image.
  const std::optional<Vec2> screen = ScreenPointInFront(*camera, transform().position());
  onScreen_ = screen.has_value();
  if (screen) marker->transform().SetPosition(Vec3(*screen, 0));
}

void PopupMessageManager::Show(GameObject& marker) {
  const float scale = portrait ? kPortraitMarkerScale : kLandscapeMarkerScale;
  marker.transform().SetLocalScale(Vec3(scale));
  UpdatePosition();
  const Vec4 color = criticalHit ? kCriticalMarkerColor : kPlainMarkerColor;
  criticalHit = false;
  if (const auto* parts = marker.GetComponent<killPopUp>()) {
    if (GameObject* skull = parts->skull.Get())
      if (auto* image = skull->GetComponent<Image>()) image->color = color;
    if (GameObject* counter = parts->counter.Get()) {
      auto* text = counter->GetComponent<Text>();
      if (text) text->color = color;
      const CharacterMotor* player = playerMotor.Get();
      const int combo = player ? player->comboCount : 0;
      if (combo > 1) {
        if (text) {
          char digits[24];
          const auto written = fmt::format_to_n(digits, sizeof digits, "x {}", combo);
          text->SetText(std::string_view(digits, std::min(written.size, sizeof digits)));
        }
        counter->SetActive(true);
      } else {
        counter->SetActive(false);
      }
    }
  }
  popupAnimation.Set(marker.GetComponent<Animation>());
  if (Animation* animation = popupAnimation.Get()) {
    animation->Stop();
    animation->Play();
  }
  marker.SetActive(onScreen_);
}

void PopupMessageManager::Hide() {
  GameObject* marker = popup.Get();
  KillSymbolManager* symbols = symbolMgn.Get();
  if (marker && symbols && symbols->killSymbolPool) symbols->killSymbolPool->Put(*marker);
}

Routine PopupMessageManager::SpawnText(PopupMessageManager* self) {
  self->active = true;
  KillSymbolManager* symbols = self->symbolMgn.Get();
  GameObject* marker =
      symbols && symbols->killSymbolPool ? symbols->killSymbolPool->Get() : nullptr;
  self->popup.Set(marker);
  if (marker) {
    self->Show(*marker);
    co_await WaitSeconds(kShowSeconds);
    self->Hide();
  }
  // Without a marker there is nothing to follow.
  self->active = false;
  self->popup.Reset();
  self->popupAnimation.Reset();
  co_await WaitNextFrame();
}

}  // namespace lc
