/*
 * Gathers triangles in memory and draws them with one call when the texture changes, the vertex
 * limit is reached or Flush is called. Init comes first; each frame then runs Begin, SetTexture
 * and the Add calls, and ends with Flush, without which the last batch stays undrawn. Begin leaves
 * the program and vertex array bound, and Flush relies on both.
 */
#include "engine/ui/ui_batch.h"

#include <algorithm>
#include <cstddef>

#include <epoxy/gl.h>

namespace lc::ui {

namespace {

// The attribute locations 0, 1 and 2 must match the pointers set up in Init.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

// The product lets a white texel show the plain vertex colour, while a white glyph with alpha
// takes the colour and scales its opacity.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// Returns 0 with `error` set on failure, after deleting the shader, so the caller has nothing to
// release for it.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("UI shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

constexpr std::size_t kMaxVertices = 65536;

}  // namespace

std::uint32_t PackColor(const Vec4& c) {
  auto byte = [](float v) {
    // Adding 0.5 rounds to nearest: 0.5 becomes 128. Opaque red packs to 0xFF0000FF, which a
    // little-endian machine stores as r, g, b, a, the order the colour attribute reads.
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

UiBatch::~UiBatch() {
  // Names are still 0 if Init did not get that far, and then no GL call is made for them.
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiBatch::Init(std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  // Skipped when the vertex shader failed, so `error` keeps the first message.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (!fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // An attached shader is only marked for deletion and lives on until the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) return error = "UI shader program does not link", false;
  projectionLocation_ = glGetUniformLocation(program_, "u_projection");
  glUseProgram(program_);
  // Texture unit 0, the one Begin makes active.
  glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this binding but not the GL_ARRAY_BUFFER one, which is why Flush
  // binds only vbo_ again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalized, so bytes 0 to 255 reach the shader as 0 to 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  vertices_.reserve(kMaxVertices);
  // A quad has six indices for four vertices, hence three halves.
  indices_.reserve(kMaxVertices * 3 / 2);
  return true;
}

void UiBatch::Begin(int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha is accumulated as coverage, so a read-back frame is opaque where the UI is drawn
  // over an opaque scene.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  // A zero size is raised to 1 to avoid dividing by zero.
  const float w = float(std::max(width, 1)), h = float(std::max(height, 1));
  // Screen pixels, origin bottom left, to clip space.
  const float projection[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  // The matrix is stored by columns, so its last four values are the translation. At width 800, x
  // 600 maps to 600 * 2 / 800 - 1 = 0.5.
  glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, projection);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  texture_ = 0;
}

void UiBatch::SetTexture(std::uint32_t texture) {
  if (texture == texture_) return;
  // The waiting triangles belong to the old texture and must be drawn before it is replaced.
  Flush();
  texture_ = texture;
}

void UiBatch::Add(const UiVertex* vertices, int vertexCount, const std::uint8_t* indices,
                  int indexCount) {
  if (vertices_.size() + static_cast<std::size_t>(vertexCount) > kMaxVertices) Flush();
  // Read after the possible flush, which takes it back to 0. With 8 vertices waiting, index 2
  // becomes 10. Indices arrive as bytes, so one call can address at most 256 vertices.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

void UiBatch::AddQuad(const Vec2 (&c)[4], Vec2 uvMin, Vec2 uvMax, std::uint32_t color) {
  const UiVertex v[4] = {{c[0], {uvMin.x, uvMin.y}, color},
                         {c[1], {uvMin.x, uvMax.y}, color},
                         {c[2], {uvMax.x, uvMax.y}, color},
                         {c[3], {uvMax.x, uvMin.y}, color}};
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  static constexpr std::uint8_t kIndices[6] = {0, 1, 2, 0, 2, 3};
  Add(v, 4, kIndices, 6);
}

void UiBatch::Flush() {
  // Vertices that no index refers to draw nothing, so they are dropped without counting a draw
  // call.
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Orphaning the buffers lets the driver hand out fresh storage instead of waiting.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
               GL_STREAM_DRAW);
  // The null pointer means offset 0 in the bound index buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  triangles_ += static_cast<int>(indices_.size() / 3);
  vertices_.clear();
  indices_.clear();
}

}  // namespace lc::ui
