#pragma once

namespace lc {

// OpacityController, GradientShaderUtil, Rotate, CompositePositionRotationObject,
// TagCompositePositionRotationObject. Idempotent.
void RegisterSceneryComponents();

}  // namespace lc
