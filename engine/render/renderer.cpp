/*
 * Keeps a renderer in the registry while it is enabled; disabling also clears its visibility.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_registry.h"

namespace lc {

void Renderer::OnEnable() {
  RenderRegistry::Current().Add(*this);
}

void Renderer::OnDisable() {
  RenderRegistry::Current().Remove(*this);
  visible_ = false;
}

}  // namespace lc
