#pragma once
namespace lc {

// Registers the camera, lights and renderers and the "material" asset loader. Idempotent.
void RegisterRenderComponents();

}  // namespace lc
