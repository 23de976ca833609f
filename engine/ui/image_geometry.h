#pragma once
// The triangles of an image in its rect's local units: the whole rect, or the part that
// `fillAmount` leaves (a strip from one side, or a pie slice around the centre), with texture
// coordinates. GL-free, so the fill shapes can be checked without drawing.
#include <array>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace lc {
class Image;
}

namespace lc::ui {

struct ImageMesh {
  struct Vertex {
    Vec2 position{0};
    Vec2 uv{0};
  };
  std::array<Vertex, 8> vertices{};
  int vertexCount = 0;
  std::array<std::uint8_t, 18> indices{};  // triangles
  int indexCount = 0;
};

// `spriteSize` (pixels; zero without a sprite) matters only with preserveAspect.
void BuildImageMesh(const Image& image, const Rect& rect, Vec2 spriteSize, ImageMesh& out);

}  // namespace lc::ui
