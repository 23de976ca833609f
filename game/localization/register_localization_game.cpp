/*
 * Registers the engine layer's localization components first and then the two game components, the
 * latter with Behaviour as their base, in the shared registry.
 */
#include "game/localization/register_localization_game.h"

#include "engine/core/type_builder.h"
#include "engine/localization/register_localization.h"
#include "game/localization/localized_text.h"
#include "game/localization/locolize_test.h"

namespace lc {

void RegisterLocalizationGameComponents() {
  RegisterLocalizationComponents();
  auto& registry = ComponentRegistry::Instance();
  registry.Register<LocalizedText, Behaviour>("LocalizedText");
  registry.Register<LocolizeTest, Behaviour>("LocolizeTest");
}

}  // namespace lc
