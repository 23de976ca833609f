#pragma once
// Small steps every front-end screen takes.
#include <string>
#include <string_view>

#include "engine/core/ref.h"

namespace lc {

class GameObject;
class Text;

// Activates or deactivates the object when the reference is set.
void SetActiveIfSet(const Ref<GameObject>& object, bool active);
// Shows the text on the label when the reference is set.
void SetTextIfSet(const Ref<Text>& label, std::string_view text);
// Stores an integer setting; without a save database (a tool, a test) nothing is kept.
void StoreSetting(std::string_view key, int value);
// The text for the key in the current language; the key itself without a localization service.
std::string TextForKey(std::string_view key);

}  // namespace lc
