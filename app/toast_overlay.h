#pragma once
// Draws the platform's toast (a short message for about two seconds) over everything else.
#include "engine/core/world.h"

namespace lc {

class ToastOverlay final : public EngineSystem {
 public:
  void OnDraw() override;
};

}  // namespace lc
