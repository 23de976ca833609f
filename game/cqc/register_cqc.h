#pragma once

namespace lc {

// The close-quarters encounter's components.
void RegisterCQCComponents();

}  // namespace lc
