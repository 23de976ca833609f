#pragma once
// A canvas draws the UI elements below it in screen space, over the 3D scene. A canvas with no
// canvas above it is a root canvas: it is laid out to cover the whole screen, and root canvases
// are drawn in the order of `sortingOrder` (then creation order), the highest on top. A canvas
// below another one is drawn as part of it.
#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_builder.h"

namespace lc {

enum class RenderMode { ScreenSpaceOverlay };
template <>
struct EnumNames<RenderMode> {
  static constexpr std::array<std::string_view, 1> names{"ScreenSpaceOverlay"};
};

class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;
  static void Reflect(TypeBuilder<Canvas>& t);

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  bool isRootCanvas() const;
  // Screen pixels per canvas unit (from the CanvasScaler beside it; 1 without one).
  float scaleFactor() const;
  // The root canvas's size in canvas units: the screen divided by the scale factor.
  Vec2 size() const;
  // Places a root canvas over the screen (position, scale) for this frame's screen size.
  void ApplyRootLayout();

  void OnEnable() override;
  void OnDisable() override;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
template <>
struct EnumNames<ScaleMode> {
  static constexpr std::array<std::string_view, 2> names{"ConstantPixelSize",
                                                         "ScaleWithScreenSize"};
};

// How a canvas's units map to pixels. With ScaleWithScreenSize a layout made for the reference
// resolution scales with the window: the factor blends (in log space) between the width ratio
// (matchWidthOrHeight 0) and the height ratio (1).
class CanvasScaler : public Behaviour {
 public:
  CanvasScaler();
  ~CanvasScaler() override;
  static void Reflect(TypeBuilder<CanvasScaler>& t);

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{540, 960};
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // ConstantPixelSize only

  // Pixels per canvas unit for a screen of `screen` pixels.
  float ComputeScale(Vec2 screen) const;
};

}  // namespace lc
