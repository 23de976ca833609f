#pragma once

namespace lc {

// The tutorial's director and its triggers.
void RegisterTutorialComponents();

}  // namespace lc
