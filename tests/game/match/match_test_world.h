#pragma once
// The real level "Nightclub 1" loaded through the data layer, with the engine systems a match
// screen needs (input, UI layout, sound on the null backend, scene loading, localization).
//
// The content folder is the game's own, seen through a folder of links, so that a test can add
// a small scene of its own beside the real ones (WriteScene) without touching the real files; a
// test sees where a button led by the active scene's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/anim_components.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/audio/register_audio.h"
#include "engine/core/project_settings.h"
#include "engine/core/screen.h"
#include "engine/data/content.h"
#include "engine/data/project_file.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/localization/localization_service.h"
#include "engine/nav/nav_components.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_manager.h"
#include "game/register_game.h"
#include "tests/game/core/game_test_world.h"

namespace lc::test {

class MatchTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    savedScreen_ = Screen::Current();
    Screen::Current() = Screen{};
    RegisterUiComponents();
    // The level holds physics, drawing, navigation, sound and animation components too.
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterNavComponents();
    RegisterAudioComponents();
    RegisterGameComponents();
    RegisterAnimComponents();

    namespace fs = std::filesystem;
    const fs::path real = fs::path(LC_SOURCE_DIR) / "content";
    content_ = dir() / "content";
    fs::create_directories(content_ / "scenes");
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "scenes")
        fs::create_directory_symlink(entry.path(), content_ / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(real / "scenes"))
      fs::create_symlink(entry.path(), content_ / "scenes" / entry.path().filename());

    data::Content::Current().SetRoot(content_);
    data::Content::Current().ClearCache();
    ProjectSettings::Current() = ProjectSettings();
    std::string error;
    ASSERT_TRUE(data::LoadProjectFile(content_ / "project.json", ProjectSettings::Current(), error))
        << error;

    localization_ = std::make_unique<LocalizationService>(content_, &prefs());
    localization_->SetLanguage("English");
    auto backend = std::make_unique<audio::NullAudioBackend>();
    sound_ = backend.get();
    audio_ = std::make_unique<audio::AudioEngine>(std::move(backend));
    ASSERT_TRUE(audio_->LoadBank(content_ / "audio" / "banks.json", error)) << error;

    input_ = std::make_unique<Input>();
    inputSystem_ = std::make_unique<InputSystem>(*input_);
    world().AddSystem(*inputSystem_);
    ui_ = std::make_unique<UiSystem>();
    world().AddSystem(*ui_);
    audioSystem_ = std::make_unique<audio::AudioSystem>(*audio_);
    world().AddSystem(*audioSystem_);
    scenes_ = std::make_unique<data::SceneManager>(world());
  }

  void TearDown() override {
    world().DestroyAll();  // while the systems and the sound engine still exist
    scenes_.reset();
    audioSystem_.reset();
    ui_.reset();
    inputSystem_.reset();
    input_.reset();
    audio_.reset();
    localization_.reset();
    data::Content::Current().ClearCache();
    Screen::Current() = savedScreen_;
    GameWorldTest::TearDown();
  }

  void WriteScene(std::string_view name, const std::string& json) {
    const auto file = content_ / "scenes" / (std::string(name) + ".json");
    std::filesystem::remove(file);  // a link to a real scene is replaced, never written through
    std::ofstream(file) << json;
  }

  // Loads a scene now, as the app's first scene is loaded; the level by default.
  GameManager* Load(std::string_view scene = "Nightclub 1") {
    std::string error;
    EXPECT_TRUE(scenes_->LoadSceneNow(scene, error)) << error;
    GameObject* go = world().Find("GameManager");
    return go ? go->GetComponent<GameManager>() : nullptr;
  }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }

  std::string ActiveSceneName() const { return scenes_->activeSceneName(); }
  Input& input() { return *input_; }
  audio::NullAudioBackend& sound() { return *sound_; }
  const std::filesystem::path& content() const { return content_; }

 private:
  Screen savedScreen_;
  std::filesystem::path content_;
  std::unique_ptr<LocalizationService> localization_;
  audio::NullAudioBackend* sound_ = nullptr;
  std::unique_ptr<audio::AudioEngine> audio_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<InputSystem> inputSystem_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<audio::AudioSystem> audioSystem_;
  std::unique_ptr<data::SceneManager> scenes_;
};

}  // namespace lc::test
