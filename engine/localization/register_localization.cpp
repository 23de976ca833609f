/*
 * Enters Behaviour and this folder's two components in the component registry under their string
 * names, with Behaviour registered before the two types that refer to it.
 */
#include "engine/localization/register_localization.h"

#include "engine/core/type_builder.h"
#include "engine/localization/json_table_manager.h"
#include "engine/localization/localized_label.h"

namespace lc {

void RegisterLocalizationComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<Behaviour, Behaviour>("Behaviour");
  registry.Register<JsonTableManager, Behaviour>("JsonTableManager");
  registry.Register<LocalizedLabel, Behaviour>("LocalizedLabel");
}

}  // namespace lc
