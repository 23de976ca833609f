/*
 * Turns an image's rect and fill settings into a small triangle list. BuildImageMesh empties the
 * mesh, shrinks the rect when the aspect is kept, then picks a shape: Quad writes strips and full
 * rects, while a partial radial fill becomes a fan around the centre with rim points from
 * OnSquare. A fill of zero or less leaves the mesh empty.
 */
#include "engine/ui/image_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"

namespace lc::ui {

namespace {

void Quad(ImageMesh& m, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1) {
  m.vertices[0] = {{p0.x, p0.y}, {uv0.x, uv0.y}};
  m.vertices[1] = {{p0.x, p1.y}, {uv0.x, uv1.y}};
  m.vertices[2] = {{p1.x, p1.y}, {uv1.x, uv1.y}};
  m.vertices[3] = {{p1.x, p0.y}, {uv1.x, uv0.y}};
  m.vertexCount = 4;
  const std::array<std::uint8_t, 6> idx{0, 1, 2, 0, 2, 3};
  std::copy(idx.begin(), idx.end(), m.indices.begin());
  m.indexCount = 6;
}

// The point where a ray from the centre at `angle` leaves the square [-1, 1]².
Vec2 OnSquare(float angle) {
  const Vec2 d(std::cos(angle), std::sin(angle));
  // The larger component of a unit vector is at least about 0.707, so the divisor is not zero; 45°
  // gives (1, 1).
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

void BuildImageMesh(const Image& image, const Rect& rectIn, Vec2 spriteSize, ImageMesh& m) {
  m.vertexCount = m.indexCount = 0;
  Rect rect = rectIn;
  if (image.preserveAspect && spriteSize.x > 0 && spriteSize.y > 0 && rect.width > 0 &&
      rect.height > 0) {
    const float aspect = spriteSize.x / spriteSize.y;
    // A 200x100 rect with a square sprite has ratio 2 against aspect 1: the width becomes 100 and
    // x moves by 50 to stay centred.
    if (rect.width / rect.height > aspect) {
      const float w = rect.height * aspect;
      rect.x += (rect.width - w) * 0.5f;
      rect.width = w;
    } else {
      const float h = rect.width / aspect;
      rect.y += (rect.height - h) * 0.5f;
      rect.height = h;
    }
  }
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  const Vec2 p0 = rect.min(), p1 = rect.max();
  switch (image.fillMethod) {
    case FillMethod::Horizontal: {
      if (image.fillOrigin == 1) {
        // The texture is cut with the rect, not squeezed: fill 0.25 from the right shows u from
        // 0.75 to 1.
        Quad(m, {p1.x - rect.width * fill, p0.y}, p1, {1 - fill, 0}, {1, 1});
      } else {
        Quad(m, p0, {p0.x + rect.width * fill, p1.y}, {0, 0}, {fill, 1});
      }
      return;
    }
    case FillMethod::Vertical: {
      if (image.fillOrigin == 1) {
        Quad(m, {p0.x, p1.y - rect.height * fill}, p1, {0, 1 - fill}, {1, 1});
      } else {
        Quad(m, p0, {p1.x, p0.y + rect.height * fill}, {0, 0}, {1, fill});
      }
      return;
    }
    case FillMethod::Radial360: {
      if (fill >= 1) return Quad(m, p0, p1, {0, 0}, {1, 1});
      constexpr float kPi = 3.14159265358979f;
      // Origins bottom, right, top, left; clockwise turns towards smaller angles.
      const float start = (std::clamp(image.fillOrigin, 0, 3) - 1) * kPi * 0.5f;
      const float sign = image.fillClockwise ? -1.0f : 1.0f;
      const float sweep = fill * 2 * kPi;
      auto emit = [&](Vec2 unit) {
        const Vec2 uv = unit * 0.5f + 0.5f;
        m.vertices[static_cast<std::size_t>(m.vertexCount++)] = {p0 + uv * rect.size(), uv};
      };
      emit(Vec2(0));  // the centre
      emit(OnSquare(start));
      // Corners sit at odd multiples of 45°: walk those strictly inside the sweep.
      const float quarter = kPi * 0.5f;
      // fmod keeps the dividend's sign: clockwise from the bottom, -135° leaves -45°, which the
      // next line turns into 45°, the distance to the first corner.
      float along = std::fmod(sign > 0 ? kPi * 0.25f - start : start - kPi * 0.25f, quarter);
      if (along <= 0) along += quarter;
      // Fill 0.5 sweeps 180° and passes corners at 45° and 135°: five vertices, three triangles.
      // At most four corners fit, so seven vertices and 15 indices stay within the arrays.
      for (; along < sweep; along += quarter) emit(OnSquare(start + sign * along));
      emit(OnSquare(start + sign * sweep));
      for (int i = 1; i + 1 < m.vertexCount; ++i) {
        m.indices[static_cast<std::size_t>(m.indexCount++)] = 0;
        m.indices[static_cast<std::size_t>(m.indexCount++)] = static_cast<std::uint8_t>(i);
        m.indices[static_cast<std::size_t>(m.indexCount++)] = static_cast<std::uint8_t>(i + 1);
      }
      return;
    }
  }
}

}  // namespace lc::ui
