#include "game/hud/marker_pools.h"

#include "engine/core/type_builder.h"
#include "engine/data/prefab.h"
#include "game/effects/effect_pool.h"

namespace lc {

void KillSymbolManager::Reflect(TypeBuilder<KillSymbolManager>& t) {
  t.Field("killSymbol", &KillSymbolManager::killSymbol, "prefab: the kill marker");
}

void KillSymbolManager::Start() {
  if (killSymbolPool) return;
  killSymbolPool = MakeEffectPool(*this, killSymbol, kPoolSize, "KillSymbolContainer");
  // Markers of both kinds are parented to this "Popups" object while they are shown.
  ReserveEffectChildren(gameObject(), 2 * kPoolSize);
}

void PopupSymbolManager::Reflect(TypeBuilder<PopupSymbolManager>& t) {
  t.Field("TapToKillSymbol", &PopupSymbolManager::TapToKillSymbol,
          "prefab: the tap-to-kill marker");
}

void PopupSymbolManager::Start() {
  if (TapToKillSymbolPool) return;
  TapToKillSymbolPool =
      MakeEffectPool(*this, TapToKillSymbol, kPoolSize, "TapToKillSymbolContainer");
  ReserveEffectChildren(gameObject(), 2 * kPoolSize);
}

}  // namespace lc
