#include "game/cqc/register_cqc.h"

#include "engine/core/type_builder.h"
#include "game/cqc/cqc_animation_listener.h"
#include "game/cqc/cqc_control.h"
#include "game/cqc/cqc_entry.h"
#include "game/cqc/cqc_progress_bar.h"
#include "game/cqc/cqc_random_fight_move_chooser.h"
#include "game/cqc/cqc_time.h"
#include "game/cqc/fight_resources.h"
#include "game/cqc/touch_cqc.h"

namespace lc {

void RegisterCQCComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<CQCEntry, Behaviour>("CQCEntry");
  r.Register<CQCControl, Behaviour>("CQCControl");
  r.Register<CQCTime, Behaviour>("CQCTime");
  r.Register<CQCProgressBar, Behaviour>("CQCProgressBar");
  r.Register<FightResources, Behaviour>("FightResources");
  r.Register<TouchCQC, Behaviour>("TouchCQC");
  r.Register<CQCAnimationListener, Behaviour>("CQCAnimationListener");
  r.Register<CQCRandomFightMoveChooser, Behaviour>("CQCRandomFightMoveChooser");
}

}  // namespace lc
