#pragma once
// Draws every root canvas in sorting order over the frame (stage 8), and the overlay calls made
// from Behaviour::OnOverlay after it, through one batched GL 3.3 pipeline. Texts use DejaVu
// Sans (regular and bold) rasterized by SDL2_ttf into a glyph atlas.
//
// Created by the window runner once its GL context is current, after the UiSystem, and added to
// the world after the 3D renderer so the UI draws over the scene:
//
//   lc::UiSystem ui;                         world.AddSystem(ui);
//   lc::CanvasRenderSystem canvases(ui);     world.AddSystem(canvases);   // GL context current
//   if (!canvases.ok()) log the error and run without UI drawing
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"

namespace lc {

class UiSystem;

class CanvasRenderSystem final : public EngineSystem {
 public:
  struct Options {
    // Debian's fonts-dejavu-core.
    std::filesystem::path fontFolder = "/usr/share/fonts/truetype/dejavu";
    std::string regularFont = "DejaVuSans.ttf";
    std::string boldFont = "DejaVuSans-Bold.ttf";
  };

  explicit CanvasRenderSystem(UiSystem& ui);
  CanvasRenderSystem(UiSystem& ui, Options options);
  ~CanvasRenderSystem() override;

  // False when the pipeline or the fonts could not be set up (see error()); nothing is drawn.
  bool ok() const;
  const std::string& error() const;

  void OnDraw() override;

  // Of the last OnDraw (canvases only).
  int drawCalls() const;
  int triangles() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lc
