#pragma once
// "LoadingScene": loads the level of the match selection (the GameMode singleton) in the
// background, shows its name, the mode and difficulty and the mode's objective in the portrait or
// landscape layout (stored "Orientation"), fills the bar to progress / 0.9, and once the level
// is built and its shader collection warmed up turns "loading" into "play". Start enters the
// level; Back returns to the menu, giving the held level up.
//
// The warm-up runs once. A collection that cannot be loaded is logged and the level is still
// offered: a missing resource must not leave the player on this screen for ever. A level scene
// that fails to load is logged the same way and only Back is left.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class Text;
class RectTransform;
namespace data {
class AsyncOperation;
}

class SimpleLoadingManager : public Behaviour {
 public:
  static constexpr const char* kShaderCollection = "Base";
  static constexpr const char* kFallbackScene = "Nightclub 1";

  Ref<GameObject> portraitCanvas;
  Ref<GameObject> landscapeCanvas;

  void StartCallback();
  void BackCallback();
  void AsyncLoadScene(const std::string& name);

  bool levelLoaded() const { return levelLoaded_; }
  GameObject* activeCanvasObject() const { return activeCanvas.Get(); }
  float barFill() const;
  const data::AsyncOperation* loading() const { return asyncLoading.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<SimpleLoadingManager>& t);

 private:
  void FindTexts();

  std::shared_ptr<data::AsyncOperation> asyncLoading;
  bool shadersWarm_ = false;
  bool levelLoaded_ = false;
  bool failureLogged_ = false;
  Ref<GameObject> activeCanvas;
  Ref<Text> LoadingLabel, PlayLabel, gameModeLabel, objectiveLabel, loadingTitle;
  Ref<RectTransform> LoadingBar;
};

}  // namespace lc
