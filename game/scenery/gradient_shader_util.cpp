#include "game/scenery/gradient_shader_util.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/render/mesh_renderer.h"

namespace lc {

void GradientShaderUtil::Reflect(TypeBuilder<GradientShaderUtil>& t) {
  t.Field("startColor", &GradientShaderUtil::startColor, "RGBA of vertices 0 and 2")
      .Field("endColor", &GradientShaderUtil::endColor, "RGBA of vertices 1 and 3");
}

void GradientShaderUtil::Start() {
  auto* mesh = GetComponent<MeshRenderer>();
  if (!mesh || mesh->vertexCount() < 4) {
    log::Warn("GradientShaderUtil on {}: needs a mesh of at least four vertices (a quad)",
              gameObject().Path());
    return;
  }
  mesh->colors.assign(static_cast<std::size_t>(mesh->vertexCount()), Vec4(0));
  mesh->colors[0] = mesh->colors[2] = startColor;
  mesh->colors[1] = mesh->colors[3] = endColor;
}

}  // namespace lc
