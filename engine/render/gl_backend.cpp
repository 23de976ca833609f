#include "engine/render/gl_backend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/gl_textures.h"
#include "engine/render/mesh_library.h"
#include "engine/render/post_effects.h"

namespace lc {
namespace {

// A vertex buffer that streams this frame's data; it only grows.
struct StreamBuffer {
  GLuint id = 0;
  std::size_t capacity = 0;
  // Leaves the buffer bound to GL_ARRAY_BUFFER. The bytes go to offset 0, so one call must carry
  // everything the frame will draw from this buffer.
  void Upload(const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, id);
    // At least doubling keeps reallocation sizes from creeping up: with capacity 1000, a request
    // for 1200 gives 2000, while one for 5000 gives 5000.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Fresh storage each frame, so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  }
};

// Indices are 16 bits wide, as the draw call's GL_UNSIGNED_SHORT expects. The struct frees nothing
// itself; the backend's destructor deletes the three names.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
};

// Init fills this by position, so the order of these members must match the order of the lookups
// there.
struct MeshUniforms {
  GLint viewProjection, texture, cameraPosition, ambient, lightDirection, lightColor, pointCount,
      pointPositionRange, pointColor, fogRange, fogColor;
};

// The scene drawn into a texture first, when a full-screen effect needs it.
struct SceneTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  // Reallocates only when the size changes. A rebuild leaves the new framebuffer bound but an
  // early return binds nothing, so the caller binds it in both cases.
  void Ensure(int w, int h) {
    if (fbo && w == width && h == height) return;
    Release();
    width = w;
    height = h;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has one level. GL's default minifying filter expects mipmaps, and with it the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Blur taps near the border fall outside 0..1; clamping repeats the edge pixel instead of
    // bringing in the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    // Depth is tested while the scene is drawn but never sampled afterwards, so a renderbuffer is
    // enough.
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a second Release do nothing, and a zero fbo makes the next Ensure rebuild.
    fbo = color = depth = 0;
  }
};

class GlBackend final : public RenderBackend {
 public:
  explicit GlBackend(const std::filesystem::path& imagesDir) : textures_(imagesDir) {}
  ~GlBackend() override;
  bool Init(std::string& error);
  void DrawScene(const CameraView* view) override;
  bool drawsPixels() const override { return true; }
  void SetRenderScale(float scale) override;
  float renderScale() const override;

 private:
  void DrawMeshBatches(const std::vector<MeshBatch>& batches);
  void DrawLines();
  void DrawParticles(const CameraView& view);
  void SetMeshUniforms(const CameraView& view);

  gl::TextureCache textures_;
  gl::Program meshProgram_, lineProgram_, particleProgram_, blurProgram_;
  MeshUniforms mu_{};
  GLint lineViewProjection_ = -1, particleViewProjection_ = -1, particleRight_ = -1,
        particleUp_ = -1, particleTexture_ = -1, blurScene_ = -1, blurTexel_ = -1,
        blurIntensity_ = -1;
  std::array<GpuMesh, kPrimitiveMeshCount> meshes_{};
  // Under a software rasteriser: the coarse meshes, drawn unless a batch has per-vertex colours.
  std::array<GpuMesh, kPrimitiveMeshCount> coarseMeshes_{};
  StreamBuffer instanceBuffer_, colorBuffer_, lineBuffer_, particleBuffer_;
  GLuint lineVao_ = 0, particleVao_ = 0, cornerVbo_ = 0, emptyVao_ = 0;
  SceneTarget target_, blurTarget_;
  DrawList list_;
  bool software_ = false;   // a software rasteriser: every shaded pixel costs CPU time
  float scaleSetting_ = 1;  // kLowestRenderScale .. 1, or 0: the machine's default
};

constexpr GLsizei kInstanceStride = sizeof(MeshInstance);
// Point lights each pixel is shaded with under a software rasteriser. In the nightclub the
// fifth and later nearest lights change no pixel by more than one step of 255, and each one
// costs as much as the directional light.
constexpr int kSoftwarePointLights = 4;

// The machine's default under a software rasteriser: as many scene pixels as kSoftwareRenderScale
// gives the game's own 540x960, on any screen (the cost is per pixel).
float SoftwareRenderScale(int width, int height) {
  const double pixels = static_cast<double>(width) * static_cast<double>(height);
  const double scale = kSoftwareRenderScale * std::sqrt(540.0 * 960.0 / pixels);
  return std::clamp(static_cast<float>(scale), kLowestRenderScale, 1.0f);
}

// A mesh's vertices and triangles, with the per-instance attributes switched on (each batch
// points them at its part of the instance buffer).
GpuMesh MakeGpuMesh(const MeshData& data) {
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  for (GLuint a = 3; a <= 11; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  return m;
}

bool GlBackend::Init(std::string& error) {
  using namespace gl::shaders;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  software_ = renderer.find("llvmpipe") != std::string::npos ||
              renderer.find("softpipe") != std::string::npos ||
              renderer.find("Software") != std::string::npos;
  // A software rasteriser shades every pixel on the CPU: its mesh shader leaves out what costs
  // most and shows least (see kMeshFragment).
  std::string meshFragment = kMeshFragment;
  std::string blurFragment = kFocusBlurFragment;
  if (software_) {
    const std::string defines = "#define SOFTWARE_SHADING\n#define SOFTWARE_POINT_LIGHTS " +
                                std::to_string(kSoftwarePointLights) + "\n";
    for (std::string* source : {&meshFragment, &blurFragment})
      source->insert(source->find('\n') + 1, defines);
  }
  if (!meshProgram_.Build("mesh", kMeshVertex, meshFragment.c_str(), error) ||
      !lineProgram_.Build("line", kLineVertex, kLineFragment, error) ||
      !particleProgram_.Build("particle", kParticleVertex, kParticleFragment, error) ||
      !blurProgram_.Build("focus blur", kFullScreenVertex, blurFragment.c_str(), error))
    return false;
  const GLuint p = meshProgram_.id();
  mu_ = {glGetUniformLocation(p, "uViewProjection"), glGetUniformLocation(p, "uTexture"),
         glGetUniformLocation(p, "uCameraPosition"), glGetUniformLocation(p, "uAmbient"),
         glGetUniformLocation(p, "uLightDirection"), glGetUniformLocation(p, "uLightColor"),
         glGetUniformLocation(p, "uPointCount"),     glGetUniformLocation(p, "uPointPositionRange"),
         glGetUniformLocation(p, "uPointColor"),     glGetUniformLocation(p, "uFogRange"),
         glGetUniformLocation(p, "uFogColor")};

  lineViewProjection_ = lineProgram_.Uniform("uViewProjection");
  particleViewProjection_ = particleProgram_.Uniform("uViewProjection");
  particleRight_ = particleProgram_.Uniform("uCameraRight");
  particleUp_ = particleProgram_.Uniform("uCameraUp");
  particleTexture_ = particleProgram_.Uniform("uTexture");
  blurScene_ = blurProgram_.Uniform("uScene");
  blurTexel_ = blurProgram_.Uniform("uTexel");
  blurIntensity_ = blurProgram_.Uniform("uIntensity");

  glGenBuffers(1, &instanceBuffer_.id);
  glGenBuffers(1, &colorBuffer_.id);
  glGenBuffers(1, &lineBuffer_.id);
  glGenBuffers(1, &particleBuffer_.id);

  for (int i = 0; i < kPrimitiveMeshCount; ++i) {
    const auto mesh = static_cast<PrimitiveMesh>(i);
    meshes_[static_cast<std::size_t>(i)] = MakeGpuMesh(GetPrimitiveMesh(mesh));
    if (software_)
      coarseMeshes_[static_cast<std::size_t>(i)] =
          MakeGpuMesh(GetPrimitiveMesh(mesh, MeshDetail::Coarse));
  }

  glGenVertexArrays(1, &lineVao_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_.id);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);

  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenBuffers(1, &cornerVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  for (GLuint a = 1; a <= 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }

  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);
  return true;
}

void GlBackend::SetRenderScale(float scale) {
  const float next = ClampedRenderScale(scale);
  if (next == scaleSetting_) return;
  scaleSetting_ = next;
  if (next > 0) {
    log::Info("the 3D scene is drawn at {:.0f} % of the screen's width and height", 100 * next);
  } else if (software_) {
    log::Info(
        "the 3D scene is drawn at {:.0f} % of the screen's width and height at 540x960, less on "
        "a larger screen (a software rasteriser)",
        100 * kSoftwareRenderScale);
  }
}

float GlBackend::renderScale() const {
  if (scaleSetting_ > 0) return scaleSetting_;
  if (!software_) return 1;
  const Screen& s = Screen::Current();
  return SoftwareRenderScale(std::max(s.width, 1), std::max(s.height, 1));
}

GlBackend::~GlBackend() {
  for (auto* set : {&meshes_, &coarseMeshes_})
    for (GpuMesh& m : *set) {
      if (!m.vao) continue;
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ebo);
    }
  for (GLuint b :
       {instanceBuffer_.id, colorBuffer_.id, lineBuffer_.id, particleBuffer_.id, cornerVbo_})
    glDeleteBuffers(1, &b);
  for (GLuint v : {lineVao_, particleVao_, emptyVao_}) glDeleteVertexArrays(1, &v);
  target_.Release();
  blurTarget_.Release();
}

void GlBackend::SetMeshUniforms(const CameraView& view) {
  const SceneLights& l = list_.lights();
  glUseProgram(meshProgram_.id());
  glUniformMatrix4fv(mu_.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform1i(mu_.texture, 0);
  glUniform3fv(mu_.cameraPosition, 1, glm::value_ptr(view.position));
  glUniform3fv(mu_.ambient, 1, glm::value_ptr(l.ambient));
  glUniform3fv(mu_.lightDirection, 1, glm::value_ptr(l.direction));
  glUniform3fv(mu_.lightColor, 1, glm::value_ptr(l.directionalColor));
  // The lights come nearest first: a software rasteriser shades with the nearest few.
  glUniform1i(mu_.pointCount,
              software_ ? std::min(l.pointCount, kSoftwarePointLights) : l.pointCount);
  glUniform4fv(mu_.pointPositionRange, kMaxPointLights, &l.pointPositionRange[0].x);
  glUniform3fv(mu_.pointColor, kMaxPointLights, &l.pointColor[0].x);
  glUniform2fv(mu_.fogRange, 1, glm::value_ptr(l.fogRange));
  glUniform3fv(mu_.fogColor, 1, glm::value_ptr(l.fogColor));
}

void GlBackend::DrawMeshBatches(const std::vector<MeshBatch>& batches) {
  for (const MeshBatch& b : batches) {
    const auto index = static_cast<std::size_t>(b.mesh);
    // Per-vertex colours are numbered by the full mesh's vertices.
    const GpuMesh& m = software_ && b.firstVertexColor < 0 ? coarseMeshes_[index] : meshes_[index];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id);
    const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(MeshInstance);
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            at(offsetof(MeshInstance, model) + c * sizeof(Vec4)));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(7 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            at(offsetof(MeshInstance, normal) + c * sizeof(Vec4)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          at(offsetof(MeshInstance, emission)));
    if (b.firstVertexColor >= 0) {
      glBindBuffer(GL_ARRAY_BUFFER, colorBuffer_.id);
      glEnableVertexAttribArray(12);
      glVertexAttribPointer(
          12, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4),
          reinterpret_cast<void*>(static_cast<std::size_t>(b.firstVertexColor) * sizeof(Vec4)));
    } else {
      glDisableVertexAttribArray(12);
      glVertexAttrib4f(12, 1, 1, 1, 1);
    }
    if (b.cullBackFaces) {
      glEnable(GL_CULL_FACE);
      glCullFace(b.outline ? GL_FRONT : GL_BACK);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glBindTexture(GL_TEXTURE_2D, textures_.texture(b.texture));
    if (b.outline) glDepthMask(GL_FALSE);  // only opaque batches hold outlines
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
    if (b.outline) glDepthMask(GL_TRUE);
  }
  glCullFace(GL_BACK);
}

// Unlike DrawParticles, this relies on the caller to select the program and set its matrix. The
// list already holds triangles, three vertices each, not pairs of end points.
void GlBackend::DrawLines() {
  const auto& v = list_.lineVertices();
  if (v.empty()) return;
  lineBuffer_.Upload(v.data(), v.size() * sizeof(LineVertex));
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_.id);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<void*>(offsetof(LineVertex, position)));
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<void*>(offsetof(LineVertex, color)));
  // The last mesh batch may have left culling on, which would hide lines facing away from the
  // camera.
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
}

// Selects its own program and changes the blend function per batch. Depth state comes from
// DrawScene, so particles are hidden by opaque meshes but do not hide each other.
void GlBackend::DrawParticles(const CameraView& view) {
  const auto& p = list_.particles();
  if (p.empty()) return;
  particleBuffer_.Upload(p.data(), p.size() * sizeof(ParticleInstance));
  glUseProgram(particleProgram_.id());
  glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(particleRight_, 1, glm::value_ptr(view.right));
  glUniform3fv(particleUp_, 1, glm::value_ptr(view.up));
  glUniform1i(particleTexture_, 0);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.id);
  glDisable(GL_CULL_FACE);
  for (const ParticleBatch& b : list_.particleBatches()) {
    const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(ParticleInstance);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(base + offsetof(ParticleInstance, positionSize)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(base + offsetof(ParticleInstance, color)));
    if (b.additive) {
      // Adds light without dimming what is behind: a red of 0.8 at alpha 0.5 over 0.3 gives 0.7.
      // The target's alpha is kept.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      // Ordinary blending must be set again here because the batch before may have been additive.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindTexture(GL_TEXTURE_2D, textures_.texture(b.texture));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, b.count);
  }
}

void GlBackend::DrawScene(const CameraView* view) {
  const Screen& screen = Screen::Current();
  const int w = std::max(screen.width, 1), h = std::max(screen.height, 1);
  // The scene's own pixels; a scaled scene is drawn into the target and stretched over the
  // screen.
  const float scale = renderScale();
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
  const bool scaled = sw != w || sh != h;
  const float blur = std::clamp(PostEffects::Current().focusBlur, 0.0f, 1.0f);
  const bool post = blur > 0.001f;
  if (post || scaled) {
    target_.Ensure(sw, sh);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, sw, sh);
  const Vec4 bg = view ? view->camera->backgroundColor : Vec4(0, 0, 0, 1);
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glActiveTexture(GL_TEXTURE0);

  if (view) {
    list_.Build(*view, textures_);
    const auto& inst = list_.instances();
    instanceBuffer_.Upload(inst.data(), inst.size() * sizeof(MeshInstance));
    const auto& colors = list_.vertexColors();
    if (!colors.empty()) colorBuffer_.Upload(colors.data(), colors.size() * sizeof(Vec4));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    SetMeshUniforms(*view);
    DrawMeshBatches(list_.opaqueBatches());

    // Blended from here on: nothing writes depth, so see-through layers all show.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(lineProgram_.id());
    glUniformMatrix4fv(lineViewProjection_, 1, GL_FALSE, glm::value_ptr(view->viewProjection));
    DrawLines();
    SetMeshUniforms(*view);
    DrawMeshBatches(list_.transparentBatches());
    DrawParticles(*view);
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  // A scaled scene is blurred at its own size, then stretched like an unblurred one: the blur
  // is the costliest pass per pixel, and what it leaves has no detail to lose in the stretch.
  const SceneTarget* shown = &target_;
  if (post) {
    if (scaled) {
      blurTarget_.Ensure(sw, sh);
      glBindFramebuffer(GL_FRAMEBUFFER, blurTarget_.fbo);
      shown = &blurTarget_;
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glUseProgram(blurProgram_.id());
    glUniform1i(blurScene_, 0);
    glUniform2f(blurTexel_, 1.0f / float(sw), 1.0f / float(sh));
    glUniform1f(blurIntensity_, blur);
    glBindTexture(GL_TEXTURE_2D, target_.color);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shown->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace

// On failure the partly built backend is destroyed on return, while the context is still current.
std::unique_ptr<RenderBackend> CreateGlBackend(const std::filesystem::path& imagesDir,
                                               std::string& error) {
  auto backend = std::make_unique<GlBackend>(imagesDir);
  if (!backend->Init(error)) return nullptr;
  return backend;
}

}  // namespace lc
