#pragma once
// Four floats in the compiler's own vector type (SSE or NEON registers, or plain code on a machine
// without them), for the few loops that run over every moving object each frame: world matrices,
// world boxes, the frustum test.
#include <cstring>

#include "engine/core/math.h"

namespace lc::lanes {

using Float4 = float __attribute__((vector_size(16)));

// Column `j` of `m` as four lanes.
inline Float4 Column(const Mat4& m, int j) {
  Float4 v;
  std::memcpy(&v, &m[j], sizeof v);
  return v;
}

}  // namespace lc::lanes
