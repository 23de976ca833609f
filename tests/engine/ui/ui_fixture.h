/*
 * Gives each test its own world with the UI components registered, one scene, and the input and UI
 * systems added, so a test builds its objects and then calls Frame. Elements and buttons need a
 * parent, so a canvas comes first. The screen size is global: SetScreen writes to it and the
 * destructor puts the saved value back.
 */
#pragma once
// A world with the UI and input systems and a helper to build canvases and elements in code.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"

namespace lc::test {

// With the defaults, a 100 × 100 box at the centre of its parent. With the anchors apart, size is
// added to the span between them, so a zero size fills that span.
struct ElementSpec {
  Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, size{100, 100}, position{0};
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : savedScreen_(Screen::Current()) {
    RegisterUiComponents();
    world.CreateScene("Test");
    world.AddSystem(inputSystem);
    world.AddSystem(ui);
  }
  ~UiFixture() override { Screen::Current() = savedScreen_; }

  static void SetScreen(int w, int h) {
    Screen::Current().width = w;
    Screen::Current().height = h;
  }

  // A root canvas scaled for a 540×960 reference layout.
  GameObject& MakeCanvas(std::string name = "Canvas", float match = 0, int sortingOrder = 0) {
    GameObject& go = world.CreateObject(std::move(name));
    go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>().sortingOrder = sortingOrder;
    auto& scaler = go.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {540, 960};
    // At 0 the width alone sets the scale: a screen 270 wide gives 270 / 540 = 0.5 pixels per
    // unit.
    scaler.matchWidthOrHeight = match;
    return go;
  }

  RectTransform& MakeElement(GameObject& parent, std::string name, const ElementSpec& s) {
    GameObject& go = world.CreateObject(std::move(name));
    go.transform().SetParent(&parent.transform(), false);
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchorMin(s.anchorMin);
    rt.SetAnchorMax(s.anchorMax);
    rt.SetPivot(s.pivot);
    rt.SetSizeDelta(s.size);
    rt.SetAnchoredPosition(s.position);
    return rt;
  }

  Button& MakeButton(GameObject& parent, std::string name, const ElementSpec& s) {
    RectTransform& rt = MakeElement(parent, std::move(name), s);
    rt.gameObject().AddComponent<Image>();
    return rt.gameObject().AddComponent<Button>();
  }

  void Frame() { world.Step(1.0f / 60.0f); }

  World world;
  Input input;
  // Constructed from input, so input has to be declared above it.
  InputSystem inputSystem{input};
  UiSystem ui;

 private:
  Screen savedScreen_;
};

}  // namespace lc::test
