#pragma once
// The one drawing pipeline of the UI (GL 3.3 core): textured, coloured triangles in screen
// pixels, batched until the texture changes. Needs a current GL context. Internal to the UI's
// drawing: other layers use CanvasRenderSystem.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace lc::ui {

struct UiVertex {
  Vec2 position{0};
  Vec2 uv{0};
  std::uint32_t color = 0xFFFFFFFF;  // RGBA8, red in the lowest byte
};

std::uint32_t PackColor(const Vec4& c);

class UiBatch {
 public:
  UiBatch() = default;
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  bool Init(std::string& error);
  // Sets the state the UI draws with: viewport, blending, no depth test, the pixel projection.
  void Begin(int width, int height);
  void SetTexture(std::uint32_t texture);
  // Adds vertices and triangles (indices into the added vertices).
  void Add(const UiVertex* vertices, int vertexCount, const std::uint8_t* indices, int indexCount);
  // Corners in the order bottom left, top left, top right, bottom right.
  void AddQuad(const Vec2 (&corners)[4], Vec2 uvMin, Vec2 uvMax, std::uint32_t color);
  void Flush();

  int drawCalls() const { return drawCalls_; }
  int triangles() const { return triangles_; }
  void ResetStats() { drawCalls_ = triangles_ = 0; }

 private:
  std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
  int projectionLocation_ = -1;
  std::uint32_t texture_ = 0;
  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  int drawCalls_ = 0, triangles_ = 0;
};

}  // namespace lc::ui
