#include "game/frontend/simple_loading_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/data/scene_manager.h"
#include "engine/store/save_services.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_mode.h"
#include "game/frontend/menu_helpers.h"
#include "game/frontend/scene_change.h"
#include "game/frontend/shader_warmup.h"
#include "game/services/social_event_manager.h"

namespace lc {
namespace {

template <class T>
Ref<T> Below(GameObject* root, std::string_view path) {
  if (!root) return {};
  Transform* t = root->transform().Find(path);
  T* found = t ? t->gameObject().GetComponent<T>() : nullptr;
  if (!found) log::Error("SimpleLoadingManager: {} has no \"{}\"", root->Path(), path);
  return Ref<T>(found);
}

void SetActive(Text* text, bool active) {
  if (text) text->gameObject().SetActive(active);
}

}  // namespace

void SimpleLoadingManager::Reflect(TypeBuilder<SimpleLoadingManager>& t) {
  t.Field("portraitCanvas", &SimpleLoadingManager::portraitCanvas);
  t.Field("landscapeCanvas", &SimpleLoadingManager::landscapeCanvas);
  t.Method("StartCallback", &SimpleLoadingManager::StartCallback);
  t.Method("BackCallback", &SimpleLoadingManager::BackCallback);
}

void SimpleLoadingManager::Awake() {
  const int orientation = store::StoredInt("Orientation");
  if (orientation == 0 || orientation == 1) {
    const bool portrait = orientation == 0;
    if (GameObject* p = portraitCanvas.Get()) p->SetActive(portrait);
    if (GameObject* l = landscapeCanvas.Get()) l->SetActive(!portrait);
    activeCanvas = portrait ? portraitCanvas : landscapeCanvas;
  }
  FindTexts();
}

void SimpleLoadingManager::FindTexts() {
  GameObject* root = activeCanvas.Get();
  if (!root) {
    log::Error("SimpleLoadingManager: no layout is active (stored \"Orientation\" = {})",
               store::StoredInt("Orientation"));
    return;
  }
  LoadingLabel = Below<Text>(root, "PlayButton/LoadingText");
  PlayLabel = Below<Text>(root, "PlayButton/PlayText");
  LoadingBar = Below<RectTransform>(root, "PlayButton/LoadingBar");
  gameModeLabel = Below<Text>(root, "LevelTitle");
  objectiveLabel = Below<Text>(root, "ContractDescription");
  loadingTitle = Below<Text>(root, "Title");
}

void SimpleLoadingManager::Start() {
  GameMode& mode = GameMode::Instance();
  SetTextIfSet(loadingTitle, mode.currentGameSceneName.value_or(""));
  SetTextIfSet(objectiveLabel, mode.modeObjective.value_or(""));
  const std::string modeName = mode.modeName.value_or("");
  const std::string difficultyName = mode.difficultyName.value_or("");
  if (mode.modeValue == GameModes::TUTORIAL) {
    SetTextIfSet(gameModeLabel, modeName);
    SocialEventManager::Log("Game Difficulty", "", difficultyName);
  } else {
    SetTextIfSet(gameModeLabel, modeName + " - " + difficultyName);
    SocialEventManager::Log("Game Difficulty", "", difficultyName);
    SocialEventManager::Log("Game Mode", "", modeName);
  }
  SetActive(LoadingLabel.Get(), true);
  SetActive(PlayLabel.Get(), false);
  std::string scene = mode.currentSceneFilename.value_or("");
  if (scene.empty()) {
    // Started without the menu (a test, --scene): the level the setup panel starts on.
    log::Warn("SimpleLoadingManager: the match selection names no scene; loading \"{}\"",
              kFallbackScene);
    scene = kFallbackScene;
  }
  AsyncLoadScene(scene);
}

void SimpleLoadingManager::AsyncLoadScene(const std::string& name) {
  data::SceneManager* scenes = data::SceneManager::CurrentOrNull();
  if (!scenes) {
    log::Warn("SimpleLoadingManager: no scene manager runs; \"{}\" is not loaded", name);
    return;
  }
  asyncLoading = scenes->LoadSceneAsync(name);
  asyncLoading->allowSceneActivation = false;
}

float SimpleLoadingManager::barFill() const {
  return asyncLoading ? asyncLoading->progress() / 0.9f : 0.0f;
}

void SimpleLoadingManager::Update() {
  if (!asyncLoading) return;
  if (asyncLoading->failed()) {
    if (!failureLogged_)
      log::Error("SimpleLoadingManager: the level cannot be entered: {}", asyncLoading->error());
    failureLogged_ = true;
    return;
  }
  if (RectTransform* bar = LoadingBar.Get()) bar->SetAnchorMax(Vec2(barFill(), 1));
  if (asyncLoading->progress() >= 0.9f && !shadersWarm_) {
    shadersWarm_ = true;  // once: the collection does not change while the screen waits
    std::string error;
    if (!WarmUpShaderCollection(kShaderCollection, error))
      log::Error("SimpleLoadingManager: shaders not warmed up ({}); the level is offered anyway",
                 error);
    levelLoaded_ = true;
  }
  if (levelLoaded_) {
    SetActive(LoadingLabel.Get(), false);
    SetActive(PlayLabel.Get(), true);
  }
}

void SimpleLoadingManager::StartCallback() {
  if (!levelLoaded_ || !asyncLoading) return;
  asyncLoading->allowSceneActivation = true;
}

void SimpleLoadingManager::BackCallback() {
  LoadSceneNamed("MenuScene");
}

}  // namespace lc
