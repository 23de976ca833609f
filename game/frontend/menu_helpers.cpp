#include "game/frontend/menu_helpers.h"

#include "engine/core/game_object.h"
#include "engine/store/save_services.h"

namespace lc {

void SetActiveIfSet(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.Get()) go->SetActive(active);
}

void StoreSetting(std::string_view key, int value) {
  if (store::Preferences* prefs = store::CurrentPrefs()) prefs->SetInt(key, value);
}

}  // namespace lc
