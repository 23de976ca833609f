#include "app/engine_host.h"

#include <csignal>

#include "engine/anim/anim_components.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/default_backend.h"
#include "engine/audio/register_audio.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/project_file.h"
#include "engine/data/scene_manager.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/localization/localization_service.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_mesh_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/platform/platform_services.h"
#include "engine/render/register_render.h"
#include "engine/render/render_system.h"
#include "engine/store/data_paths.h"
#include "engine/store/save_services.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/stored_settings.h"
#include "game/register_game.h"
#include "game/tutorial/tutorial_settings.h"

namespace lc {

struct EngineHost::Impl {
  // Declaration order is construction order; teardown runs in reverse.
  std::filesystem::path dataDir, contentDir;
  // Platform services and localization are given pointers into this, so it is made before them and
  // destroyed last.
  std::unique_ptr<store::SaveServices> save;
  std::unique_ptr<platform::PlatformServices> platform;
  std::unique_ptr<LocalizationService> localization;  // reads and writes the preferences
  std::unique_ptr<audio::AudioEngine> audio;
  std::unique_ptr<World> world;
  // Systems run their frame stages in the order they are made: input first, then layout.
  std::unique_ptr<Input> input;
  std::unique_ptr<InputSystem> inputSystem;
  std::unique_ptr<Gamepad> gamepad;  // opened by the window runner; idle headless
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<NavMeshWorld> nav;  // the crowd moves before animators read the motion
  std::unique_ptr<AnimationSystem> animation;
  std::unique_ptr<RenderSystem> render;  // before the layout and the canvases that draw over it
  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<audio::AudioSystem> audioSystem;
  std::unique_ptr<data::SceneManager> scenes;
};

EngineHost::EngineHost() : impl_(std::make_unique<Impl>()) {}

// Objects are destroyed first, while the systems still exist. The pointers are then released in
// the reverse of their declaration order, so a new member needs its reset at the matching place
// here. This also works after a failed Start: resetting a null pointer does nothing, and the world
// is tested before use.
EngineHost::~EngineHost() {
  if (!impl_) return;
  if (impl_->world) impl_->world->DestroyAll();
  impl_->scenes.reset();
  impl_->audioSystem.reset();
  impl_->ui.reset();
  impl_->render.reset();
  impl_->animation.reset();
  impl_->nav.reset();
  impl_->physics.reset();
  impl_->gamepad.reset();
  impl_->inputSystem.reset();
  impl_->input.reset();
  impl_->world.reset();
  impl_->audio.reset();
  impl_->localization.reset();
  impl_->platform.reset();
  impl_->save.reset();
}

bool EngineHost::Start(const HostOptions& options, std::string& error) {
  // Past a file-size limit (ulimit -f) a write fails with EFBIG instead of killing the game; the
  // save database reports it as a failed write like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  const store::DataPaths paths = store::DataPaths::FromEnvironment(options.dataDir);
  log::SetFile(paths.state / "lastcall.log");

  const std::filesystem::path content =
      options.contentDir ? *options.contentDir : data::Content::Locate(options.executableDir);
  if (content.empty()) {
    error = "the content folder (with project.json) was not found; pass --content DIR";
    return false;
  }
  data::Content::Current().SetRoot(content);
  impl_->contentDir = content;
  impl_->dataDir = paths.data;
  ProjectSettings::Current() = ProjectSettings();
  if (!data::LoadProjectFile(content / "project.json", ProjectSettings::Current(), error))
    return false;

  impl_->save = store::SaveServices::Open(paths.data, error);
  if (!impl_->save) return false;
  GiveBackTutorialSettings(impl_->save->prefs());
  impl_->platform = std::make_unique<platform::PlatformServices>(impl_->save.get());
  // Said once when saving stops working (the log line is the database's own), not per frame.
  impl_->save->database().SetWriteListener(
      [platform = impl_->platform.get()](const std::string& problem) {
        if (!problem.empty())
          platform->ShowToast("Progress not saved: " + problem, Time::realtimeSinceStartup());
      });
  impl_->localization = std::make_unique<LocalizationService>(content, &impl_->save->prefs());
  if (const auto services = content / "config" / "services.json";
      std::filesystem::exists(services)) {
    if (!impl_->platform->LoadConfig(services, error)) return false;
  }

  impl_->audio = std::make_unique<audio::AudioEngine>(audio::MakeDefaultBackend(options.headless));
  // A content folder without sounds plays silently; a malformed bank stops the start.
  if (const auto bank = content / "audio" / "banks.json"; std::filesystem::exists(bank)) {
    if (!impl_->audio->LoadBank(bank, error)) return false;
  } else {
    log::Warn("{} is missing: the game runs without sound", bank.string());
  }
  ApplyStoredSettings();

  Random::InitState(options.seed);
  RegisterUiComponents();
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterNavComponents();
  RegisterAudioComponents();
  RegisterGameComponents();
  RegisterAnimComponents();  // after the game's state behaviours, which controllers name
  impl_->world = std::make_unique<World>();
  if (options.threads > 0) impl_->world->SetWorkerThreads(options.threads);
  impl_->input = std::make_unique<Input>();
  impl_->inputSystem = std::make_unique<InputSystem>(*impl_->input);
  impl_->world->AddSystem(*impl_->inputSystem);
  impl_->gamepad = std::make_unique<Gamepad>(*impl_->input);
  impl_->world->AddSystem(*impl_->gamepad);
  impl_->physics = std::make_unique<PhysicsWorld>();
  impl_->world->AddSystem(*impl_->physics);
  impl_->nav = std::make_unique<NavMeshWorld>();
  impl_->world->AddSystem(*impl_->nav);
  impl_->animation = std::make_unique<AnimationSystem>();
  impl_->world->AddSystem(*impl_->animation);
  impl_->render = std::make_unique<RenderSystem>(*impl_->world);  // adds itself
  impl_->ui = std::make_unique<UiSystem>();
  impl_->world->AddSystem(*impl_->ui);
  impl_->audioSystem = std::make_unique<audio::AudioSystem>(*impl_->audio);
  impl_->world->AddSystem(*impl_->audioSystem);
  impl_->scenes = std::make_unique<data::SceneManager>(*impl_->world);
  return true;
}

// This accessor and the ones up to render dereference pointers that Start fills, so they may be
// called only after it has returned true.
World& EngineHost::world() {
  return *impl_->world;
}

data::SceneManager& EngineHost::scenes() {
  return *impl_->scenes;
}

InputSystem& EngineHost::inputSystem() {
  return *impl_->inputSystem;
}

Input& EngineHost::input() {
  return *impl_->input;
}

Gamepad& EngineHost::gamepad() {
  return *impl_->gamepad;
}

UiSystem& EngineHost::ui() {
  return *impl_->ui;
}

RenderSystem& EngineHost::render() {
  return *impl_->render;
}

// Empty until Start has found the content folder; unlike the accessors above, it does not need a
// successful Start.
const std::filesystem::path& EngineHost::dataDir() const {
  return impl_->dataDir;
}

const std::filesystem::path& EngineHost::contentDir() const {
  return impl_->contentDir;
}

void EngineHost::FlushEvents() {
  impl_->save->EndOfFrame();
}

void EngineHost::Step(float dt) {
  impl_->world->Step(dt);
  impl_->save->EndOfFrame();
}

}  // namespace lc
