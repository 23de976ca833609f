#pragma once
// A count that moves on whenever something a rect transform's rect is worked out from may have
// changed in a way its own cache cannot see: a rect transform, canvas or canvas scaler made or
// freed, an anchor, pivot or size set. Rects are asked for many times a frame and walk up the
// hierarchy to answer, so they are kept while the count stands still. An explicit engine
// singleton, like the render registry.
#include <cstdint>

namespace lc::ui {

class LayoutEpoch {
 public:
  static std::uint64_t Now();
  static void Advance();
};

}  // namespace lc::ui
