#pragma once

namespace lc {

// SettingsManager and the side scenes' components. Idempotent.
void RegisterSettingsComponents();

}  // namespace lc
