#include "game/frontend/scene_change.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "game/hud/fading_scene.h"

namespace lc {

void LoadSceneNamed(std::string_view name) {
  data::SceneManager* scenes = data::SceneManager::CurrentOrNull();
  if (!scenes) {
    log::Warn("no scene manager runs; \"{}\" is not loaded", name);
    return;
  }
  scenes->LoadScene(name);
}

Routine FadeOutAndLoad(GameObject* owner, std::string sceneName) {
  FadingScene* fade = owner ? owner->GetComponent<FadingScene>() : nullptr;
  const float seconds = fade ? fade->BeginFade(1) : 0.0f;
  if (seconds > 0)
    co_await WaitSeconds(seconds);
  else
    co_await WaitNextFrame();
  LoadSceneNamed(sceneName);
}

}  // namespace lc
