#include "game/frontend/register_settings.h"

#include "engine/core/type_builder.h"
#include "game/frontend/calibration_target.h"
#include "game/frontend/look_around.h"
#include "game/frontend/settings_manager.h"
#include "game/frontend/side_scenes.h"

namespace lc {

void RegisterSettingsComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<SettingsManager, Behaviour>("SettingsManager");
  r.Register<LookAround, Behaviour>("LookAround");
  r.Register<CalibrationTarget, Behaviour>("CalibrationTarget");
  r.Register<Safehouse, Behaviour>("Safehouse");
  r.Register<Calibration, Behaviour>("Calibration");
}

}  // namespace lc
