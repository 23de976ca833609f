#pragma once
// Small steps every front-end screen takes.
#include <string>
#include <string_view>

#include "engine/core/ref.h"

namespace lc {

class GameObject;

// Activates or deactivates the object when the reference is set.
void SetActiveIfSet(const Ref<GameObject>& object, bool active);
// Stores an integer setting; without a save database (a tool, a test) nothing is kept.
void StoreSetting(std::string_view key, int value);
// The text for the key in the current language; the key itself without a localization service.
std::string TextForKey(std::string_view key);

}  // namespace lc
