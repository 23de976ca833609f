#include "game/hud/register_hud.h"

#include "engine/core/type_builder.h"
#include "game/hud/armor_icon_placement.h"
#include "game/hud/armor_ui.h"
#include "game/hud/fading_scene.h"
#include "game/hud/fight_cues.h"
#include "game/hud/kill_pop_up.h"
#include "game/hud/marker_pools.h"
#include "game/hud/popup_message_manager.h"
#include "game/hud/progress_bar_progression.h"
#include "game/hud/tap_to_kill_popup_manager.h"
#include "game/hud/ui_3d_placement.h"

namespace lc {

void RegisterHudComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<ArmorIconPlacement, Behaviour>("ArmorIconPlacement");
  r.Register<ProgressBarProgression, Behaviour>("progressBarProgression");
  r.Register<ArmorUI, Behaviour>("ArmorUI");
  r.Register<ui3DPlacement, Behaviour>("ui3DPlacement");
  r.Register<killPopUp, Behaviour>("killPopUp");
  r.Register<KillSymbolManager, Behaviour>("KillSymbolManager");
  r.Register<PopupSymbolManager, Behaviour>("PopupSymbolManager");
  r.Register<PopupMessageManager, Behaviour>("PopupMessageManager");
  r.Register<TapToKillPopupManager, Behaviour>("TapToKillPopupManager");
  r.Register<FadingScene, Behaviour>("FadingScene");
  r.Register<FightCues, Behaviour>("FightCues");
}

}  // namespace lc
