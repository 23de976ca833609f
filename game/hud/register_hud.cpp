#include "game/hud/register_hud.h"

#include "engine/core/type_builder.h"
#include "game/hud/armor_icon_placement.h"
#include "game/hud/fading_scene.h"
#include "game/hud/fight_cues.h"
#include "game/hud/progress_bar_progression.h"

namespace lc {

void RegisterHudComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<ArmorIconPlacement, Behaviour>("ArmorIconPlacement");
  r.Register<ProgressBarProgression, Behaviour>("progressBarProgression");
  r.Register<FadingScene, Behaviour>("FadingScene");
  r.Register<FightCues, Behaviour>("FightCues");
}

}  // namespace lc
