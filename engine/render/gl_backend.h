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
//
// Its render scale (RenderBackend::SetRenderScale, 1 until then; RenderSystem::SetBackend hands
// over the render system's setting) is the share of the screen's width and height the 3D scene
// is drawn at, then stretched over the screen; what is drawn after it (the HUD) keeps every
// pixel. 0 picks the machine's: 1 on a graphics card; under a software rasteriser, whose time
// goes into shading every pixel, kSoftwareRenderScale at the game's own 540x960 and on other
// screens the scale that keeps that many scene pixels (0.25 at 1080x1920, never below
// kLowestRenderScale or above 1).
constexpr float kSoftwareRenderScale = 0.5f;
std::unique_ptr<RenderBackend> CreateGlBackend(const std::filesystem::path& imagesDir,
                                               std::string& error);

}  // namespace lc
