#pragma once
// A world for game-component tests: the game's core and spawning types registered, a save
// database in a fresh folder (so stored settings work) and a seeded random generator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/store/save_services.h"
#include "game/core/register_core.h"
#include "game/spawning/register_spawning.h"

namespace lc::test {

class GameWorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    RegisterCoreGameComponents();
    RegisterSpawningComponents();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("lc-game-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    saves_ = store::SaveServices::Open(dir_ / "save", error);
    ASSERT_TRUE(saves_) << error;
    Random::InitState(12345);
    world_ = std::make_unique<World>();
  }

  void TearDown() override {
    world_.reset();
    saves_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  World& world() { return *world_; }
  store::Preferences& prefs() { return saves_->prefs(); }
  const std::filesystem::path& dir() const { return dir_; }
  void Step() { world_->Step(kFrame); }
  // Closes the save database, as when the game runs without one.
  void CloseSaves() { saves_.reset(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<store::SaveServices> saves_;
  std::unique_ptr<World> world_;
};

}  // namespace lc::test
