#pragma once
// The two colours of the tutorial's floor rings: to do (green) and done or reset (gray).
#include "engine/core/math.h"

namespace lc::tutorial {

inline constexpr Vec4 kGreen{0, 1, 0, 1};
inline constexpr Vec4 kGray{0.5f, 0.5f, 0.5f, 1};

}  // namespace lc::tutorial
