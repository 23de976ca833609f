/*
 * Holds the blur's switch and intensity and writes them to the shared post effects as a share of
 * the maximum, so 2 becomes 0.5.
 */
#include "game/motor/focus_blur_filter.h"

#include "engine/render/post_effects.h"

namespace lc {

void FocusBlurFilter::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Apply();
}

void FocusBlurFilter::SetIntensity(float intensity) {
  if (intensity_ == intensity) return;
  intensity_ = intensity;
  // While off, the value is just kept; switching on writes it.
  if (enabled_) Apply();
}

void FocusBlurFilter::Apply() const {
  PostEffects::Current().focusBlur = enabled_ ? intensity_ / kMaxIntensity : 0.0f;
}

}  // namespace lc
