#pragma once
// A world with the render components registered and the shared screen and effects reset.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/post_effects.h"
#include "engine/render/register_render.h"
#include "engine/render/render_system.h"

namespace lc::test {

class RenderWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderComponents();
    Screen::Current() = Screen{};
    PostEffects::Current() = PostEffects{};
    world_ = std::make_unique<World>();
    world_->CreateScene("Test");
  }
  void TearDown() override { world_.reset(); }

  World& world() { return *world_; }

  GameObject& Make(std::string name, Vec3 position = Vec3(0), Vec3 euler = Vec3(0)) {
    GameObject& go = world_->CreateObject(std::move(name));
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    return go;
  }

  Camera& MakeCamera(Vec3 position = Vec3(0), Vec3 euler = Vec3(0),
                     std::string tag = "MainCamera") {
    GameObject& go = Make("Camera", position, euler);
    go.SetTag(tag);
    return go.AddComponent<Camera>();
  }

 private:
  std::unique_ptr<World> world_;
};

// A world with the render system in it, headless (no backend): frames work out visibility and
// draw lists without drawing.
class RenderSystemTest : public RenderWorldTest {
 protected:
  void SetUp() override {
    RenderWorldTest::SetUp();
    render_ = std::make_unique<RenderSystem>(world());
  }
  void TearDown() override {
    render_.reset();
    RenderWorldTest::TearDown();
  }
  std::unique_ptr<RenderSystem> render_;
};

}  // namespace lc::test
