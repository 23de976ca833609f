/*
 * Copies the value of one key into the Text on the same object, once, in Start; a key changed
 * after that does not reach the text by itself.
 */
#include "game/localization/localized_text.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/localization/json_table_manager.h"
#include "engine/ui/text.h"

namespace lc {

void LocalizedText::Start() {
  Text* text = GetComponent<Text>();
  if (!text) {
    log::Warn("LocalizedText on {}: the object has no Text to fill", gameObject().Path());
    return;
  }
  text->SetText(JsonTableManager::Lookup(key));
}

void LocalizedText::Reflect(TypeBuilder<LocalizedText>& t) {
  t.Field("key", &LocalizedText::key, "key of the JSON text table");
}

}  // namespace lc
