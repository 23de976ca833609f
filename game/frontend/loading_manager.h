#pragma once
// The tips loading screen: loads "Nightclub 1" in the background with the stored selection,
// types its loading message letter by letter, and lets the player leaf through the tip pages
// while waiting. Once the level is built and the "nightclub1" shader collection is warm, the
// message gives way to the tap notice; Start enters the level as soon as it has loaded, however
// early it is pressed.
//
// An empty message types nothing (it would otherwise restart on every frame), and a shader
// collection that cannot be loaded is logged without holding the level back.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace lc {

template <class T>
class TypeBuilder;
class Text;
namespace data {
class AsyncOperation;
}

class LoadingManager : public Behaviour {
 public:
  static constexpr const char* kLevelScene = "Nightclub 1";
  static constexpr const char* kShaderCollection = "nightclub1";

  std::vector<Ref<GameObject>> LoadingPanels;  // the tip pages, first to last
  Ref<Text> LoadingLabel;                      // the typed message
  Ref<GameObject> TapLabel;                    // shown once the level is ready
  float letterPause = 0.2f;                    // seconds of game time between letters

  void StartCallback();
  // Back to the menu, giving the level up.
  void BackCallback();
  void LeftCallback();
  void RightCallback();
  void AsyncLoadScene(const std::string& name);

  int pageIndex() const { return Index; }
  bool levelLoaded() const { return levelLoaded_; }

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<LoadingManager>& t);

 private:
  Routine TypeText();
  Routine ChangePage();

  int Index = 0;
  int MaxPages = 29;
  std::vector<Ref<GameObject>> Panels;
  std::string message;
  bool levelLoaded_ = false;
  bool shadersWarm_ = false;
  std::shared_ptr<data::AsyncOperation> asyncLoading;
};

}  // namespace lc
