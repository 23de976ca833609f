#include "game/frontend/menu_helpers.h"

#include "engine/core/game_object.h"
#include "engine/localization/localization_service.h"
#include "engine/store/save_services.h"
#include "engine/ui/text.h"

namespace lc {

void SetActiveIfSet(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.Get()) go->SetActive(active);
}

void SetTextIfSet(const Ref<Text>& label, std::string_view text) {
  if (Text* t = label.Get()) t->SetText(text);
}

void StoreSetting(std::string_view key, int value) {
  if (store::Preferences* prefs = store::CurrentPrefs()) prefs->SetInt(key, value);
}

std::string TextForKey(std::string_view key) {
  return LocalizedTextOrKey(key);
}

}  // namespace lc
