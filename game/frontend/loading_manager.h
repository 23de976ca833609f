#pragma once
// The tips loading screen: loads "Nightclub 1" in the background with the stored selection,
// types its loading message letter by letter, and lets the player leaf through the tip pages
// while waiting. Once the level is built and the "nightclub1" shader collection is warm, the
// message gives way to the tap notice; Start enters the level as soon as it has loaded, however
// early it is pressed.
//
// Opened as the extras panel's help (the menu asks for it through SceneRoute), the same screen
// is a help screen: no level loads behind it, the help notice stands in for the loading message
// and the tap notice, a tap anywhere shows the next tip, and Back (Escape, a pad's back) returns
// to the menu's extras panel.
//
// Like the side scenes, it applies the stored language and mutes as it is built, so a change
// made since the program started shows here too.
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
  Ref<GameObject> HelpLabel;                   // shown instead of both on the help screen
  float letterPause = 0.2f;                    // seconds of game time between letters

  void StartCallback();
  // A tap anywhere on the screen: the level on the loading screen, the next tip on the help.
  void TapCallback();
  // Back to the menu, giving the level up; from the help, back to the menu's extras panel.
  void BackCallback();
  void LeftCallback();
  void RightCallback();
  void AsyncLoadScene(const std::string& name);

  int pageIndex() const { return Index; }
  bool levelLoaded() const { return levelLoaded_; }
  bool isHelp() const { return help_; }

  void Awake() override;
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
  bool help_ = false;
  std::shared_ptr<data::AsyncOperation> asyncLoading;
};

}  // namespace lc
