/*
 * Holds one shared count, starting at 1 so it differs from a rect's initial epoch 0.
 */
#include "engine/ui/layout_epoch.h"

namespace lc::ui {

namespace {
std::uint64_t& EpochCounter() {
  static std::uint64_t count = 1;
  return count;
}
}  // namespace

std::uint64_t LayoutEpoch::Now() {
  return EpochCounter();
}

void LayoutEpoch::Advance() {
  ++EpochCounter();
}

}  // namespace lc::ui
