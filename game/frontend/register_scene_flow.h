#pragma once

namespace lc {

// The splash, the main menu, the match setup and the loading screens.
void RegisterSceneFlowComponents();

}  // namespace lc
