#include "game/frontend/register_settings.h"

#include "engine/core/type_builder.h"
#include "game/frontend/settings_manager.h"

namespace lc {

void RegisterSettingsComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<SettingsManager, Behaviour>("SettingsManager");
}

}  // namespace lc
