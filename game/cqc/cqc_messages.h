#pragma once
// Messages of the close-quarters panel.
#include "engine/core/message.h"

namespace lc {

// From the puzzle to its own object when it is cleared; the fight-pose display answers it.
inline const Message<void> kOnPanelClosed{"OnPanelClosed"};
// From the panel's opening animation: the fight pose is shown.
inline const Message<void> kOnShowCQCAnimation{"OnShowCQCAnimation"};

}  // namespace lc
