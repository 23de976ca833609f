/*
 * Draws small white images whose shape lies only in the alpha channel, worked out per pixel from
 * the distance to the centre.
 */
#include "engine/render/builtin_images.h"

#include <algorithm>
#include <cmath>

namespace lc {

bool MakeBuiltinImage(std::string_view name, PixelImage& out) {
  constexpr int kSize = 64;
  // Alpha from the distance to the centre, in units of the radius.
  float (*alpha)(float) = nullptr;
  if (name == "Square") {
    alpha = [](float) { return 1.0f; };
  } else if (name == "Circle") {
    // The radius is 32 pixels, so this is the distance to the edge in pixels, and the rim fades
    // over one.
    alpha = [](float r) { return std::clamp((1 - r) * 32, 0.0f, 1.0f); };
  } else if (name == "SoftCircle") {
    alpha = [](float r) {
      const float k = std::clamp(1 - r, 0.0f, 1.0f);
      return k * k * (3 - 2 * k);
    };
  } else if (name == "Ring") {
    // Opaque around 0.82, falling to zero at 0.70 and 0.94.
    alpha = [](float r) { return std::clamp((0.12f - std::abs(r - 0.82f)) * 32, 0.0f, 1.0f); };
  } else {
    return false;
  }
  out.width = out.height = kSize;
  out.rgba.assign(kSize * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Sampling at pixel centres keeps the image symmetric: x 0 gives about -0.984 and x 63 gives
      // 0.984.
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float a = alpha(std::sqrt(dx * dx + dy * dy));
      out.rgba[(y * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  }
  return true;
}

}  // namespace lc
