#pragma once
// The OpenGL 3.3 backend: draws what the main camera sees into the current context.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/render_system.h"

namespace lc {

// Needs a current GL 3.3 core context (the window runner makes one). Images named by
// materials, sprites and particles are read from `imagesDir`. Null with `error` set when the
// shaders do not build.
//
// After each frame it leaves: framebuffer 0 bound, the full viewport, no program, no vertex
// array, depth test, blending and face culling off, depth writes on.
std::unique_ptr<RenderBackend> CreateGlBackend(const std::filesystem::path& imagesDir,
                                               std::string& error);

}  // namespace lc
