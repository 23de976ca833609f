#pragma once
// Images made in code, usable by name wherever an image name is asked for: "Square" (plain
// white), "Circle" (a disc), "SoftCircle" (a spot fading out from the centre, the particles'
// default) and "Ring" (a circle outline, for markers on the floor). White with alpha, so a
// colour tints them.
#include <cstdint>
#include <string_view>
#include <vector>

namespace lc {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
};

// False when no built-in image has that name.
bool MakeBuiltinImage(std::string_view name, PixelImage& out);

}  // namespace lc
