#include "game/frontend/loading_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/data/scene_manager.h"
#include "engine/localization/localized_label.h"
#include "engine/ui/text.h"
#include "game/frontend/scene_change.h"
#include "game/frontend/scene_route.h"
#include "game/frontend/shader_warmup.h"
#include "game/frontend/stored_settings.h"

namespace lc {
namespace {

// The length of the UTF-8 sequence that starts with `lead`, so a letter is never cut in two.
std::size_t LetterLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void LoadingManager::Reflect(TypeBuilder<LoadingManager>& t) {
  t.Field("LoadingPanels", &LoadingManager::LoadingPanels, "the tip pages, in order");
  t.Field("LoadingLabel", &LoadingManager::LoadingLabel, "the typed loading message");
  t.Field("TapLabel", &LoadingManager::TapLabel, "shown once the level is ready");
  t.Field("HelpLabel", &LoadingManager::HelpLabel,
          "shown on the help screen in place of the loading message and the tap notice");
  t.Field("letterPause", &LoadingManager::letterPause, "seconds between typed letters");
  t.Method("StartCallback", &LoadingManager::StartCallback);
  t.Method("TapCallback", &LoadingManager::TapCallback);
  t.Method("BackCallback", &LoadingManager::BackCallback);
  t.Method("LeftCallback", &LoadingManager::LeftCallback);
  t.Method("RightCallback", &LoadingManager::RightCallback);
}

void LoadingManager::Awake() {
  ApplyStoredSettings();
}

void LoadingManager::Start() {
  Panels = LoadingPanels;
  if (Panels.empty()) log::Error("LoadingManager: {} has no tip pages", gameObject().Path());
  MaxPages = Panels.empty() ? 0 : static_cast<int>(Panels.size()) - 1;
  const Scene* scene = gameObject().scene();
  help_ = SceneRoute::Take(scene ? scene->name() : std::string()) == SceneRoute::Purpose::Help;
  if (help_) {
    // Nothing loads, so nothing is typed or offered: the help notice says what a tap does.
    if (Text* label = LoadingLabel.Get()) label->gameObject().SetActive(false);
    if (GameObject* tap = TapLabel.Get()) tap->SetActive(false);
    if (GameObject* notice = HelpLabel.Get()) notice->SetActive(true);
    return;
  }
  if (GameObject* notice = HelpLabel.Get()) notice->SetActive(false);
  if (Text* label = LoadingLabel.Get()) {
    // The label's own localization fills it on its first frame, which may come after this one;
    // asking it now types the current language's message instead of nothing.
    if (auto* localized = label->GetComponent<LocalizedLabel>()) localized->Refresh();
    message = label->text();
    label->SetText("");
  }
  if (message.empty())
    log::Warn("LoadingManager: the loading message is empty; nothing is typed");
  else
    StartRoutine(TypeText());
  AsyncLoadScene(kLevelScene);
}

Routine LoadingManager::TypeText() {
  for (;;) {
    for (std::size_t i = 0; i < message.size();) {
      const std::size_t n = LetterLength(static_cast<unsigned char>(message[i]));
      if (Text* label = LoadingLabel.Get()) label->SetText(message.substr(0, i + n));
      i += n;
      co_await WaitNextFrame();
      co_await WaitSeconds(letterPause);
    }
    if (Text* label = LoadingLabel.Get()) label->SetText("");
  }
}

void LoadingManager::AsyncLoadScene(const std::string& name) {
  data::SceneManager* scenes = data::SceneManager::CurrentOrNull();
  if (!scenes) {
    log::Warn("LoadingManager: no scene manager runs; \"{}\" is not loaded", name);
    return;
  }
  asyncLoading = scenes->LoadSceneAsync(name);
  asyncLoading->allowSceneActivation = false;
}

void LoadingManager::Update() {
  if (!asyncLoading || asyncLoading->failed()) return;
  if (asyncLoading->progress() >= 0.9f && !shadersWarm_) {
    shadersWarm_ = true;
    std::string error;
    if (!WarmUpShaderCollection(kShaderCollection, error))
      log::Error("LoadingManager: shaders not warmed up ({}); the level is offered anyway", error);
    levelLoaded_ = true;
  }
  if (levelLoaded_) {
    if (Text* label = LoadingLabel.Get()) label->gameObject().SetActive(false);
    if (GameObject* tap = TapLabel.Get()) tap->SetActive(true);
  }
}

void LoadingManager::StartCallback() {
  if (asyncLoading) asyncLoading->allowSceneActivation = true;
}

void LoadingManager::TapCallback() {
  if (help_)
    RightCallback();
  else
    StartCallback();
}

void LoadingManager::BackCallback() {
  if (help_) SceneRoute::Request("MenuScene", SceneRoute::Purpose::Extras);
  LoadSceneNamed("MenuScene");
}

void LoadingManager::RightCallback() {
  Index = Index + 1 > MaxPages ? 0 : Index + 1;
  StartRoutine(ChangePage());
}

void LoadingManager::LeftCallback() {
  Index = Index - 1 < 0 ? MaxPages : Index - 1;
  StartRoutine(ChangePage());
}

Routine LoadingManager::ChangePage() {
  for (const Ref<GameObject>& page : Panels)
    if (GameObject* p = page.Get()) p->SetActive(false);
  co_await WaitSeconds(0.6f);
  if (Index >= 0 && Index < static_cast<int>(Panels.size()))
    if (GameObject* p = Panels[static_cast<std::size_t>(Index)].Get()) p->SetActive(true);
}

}  // namespace lc
