#pragma once
// The first scene's screen. At creation it starts the social SDK (or, when it already runs,
// reports the application's activation); on its first frame it starts the game services and
// the install attribution, signs the player in, and 2.5 s of game time later starts loading
// "MenuScene" in the background, whether or not the sign-in has answered. It can also show a
// short toast over the screen.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace lc {

template <class T>
class TypeBuilder;

class SplashManager : public Behaviour {
 public:
  static constexpr float kSplashSeconds = 2.5f;
  static constexpr const char* kMenuScene = "MenuScene";

  std::string toastString;  // the toast being shown

  void InitGGS();
  void AuthenticateGGS();
  // Starts loading the menu in the background; it replaces the splash once loaded.
  void ChangeScene();
  // Shows `text` as a toast for about two seconds.
  void ShowToastOnUiThread(std::string text);
  void ShowToast();

  void Awake() override;
  void Start() override;

  static void Reflect(TypeBuilder<SplashManager>& t);

 private:
  Routine LoadingSplash();
  bool menuRequested_ = false;
};

}  // namespace lc
