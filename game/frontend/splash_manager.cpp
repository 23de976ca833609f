#include "game/frontend/splash_manager.h"

#include <functional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/data/scene_manager.h"
#include "engine/platform/platform_services.h"
#include "game/services/ggs_manager.h"

namespace lc {

void SplashManager::Reflect(TypeBuilder<SplashManager>& t) {
  t.Field("toastString", &SplashManager::toastString, "the toast being shown");
  t.Method("InitGGS", &SplashManager::InitGGS);
  t.Method("AuthenticateGGS", &SplashManager::AuthenticateGGS);
  t.Method("ChangeScene", &SplashManager::ChangeScene);
  t.Method("ShowToastOnUiThread", &SplashManager::ShowToastOnUiThread);
}

void SplashManager::Awake() {
  platform::PlatformServices* services = platform::PlatformServices::Current();
  if (!services) return;
  if (services->socialInitialized()) {
    services->ActivateApp();
    return;
  }
  // One callback for every initialisation, as the SDK keeps it.
  static const std::function<void()> onInitialized = [] {
    if (platform::PlatformServices* s = platform::PlatformServices::Current()) s->ActivateApp();
  };
  services->InitSocial(onInitialized);
}

void SplashManager::Start() {
  InitGGS();
  if (platform::PlatformServices* services = platform::PlatformServices::Current())
    services->InitAttribution();
  StartRoutine(LoadingSplash());
}

void SplashManager::InitGGS() {
  GGSManager::Instance().InitGGS();
}

void SplashManager::AuthenticateGGS() {
  GGSManager::Instance().AuthenticateGGS();
}

Routine SplashManager::LoadingSplash() {
  AuthenticateGGS();
  co_await WaitSeconds(kSplashSeconds);
  ChangeScene();
}

void SplashManager::ChangeScene() {
  if (menuRequested_) return;  // one background load, however often it is asked for
  data::SceneManager* scenes = data::SceneManager::CurrentOrNull();
  if (!scenes) {
    log::Warn("SplashManager: no scene manager runs; \"{}\" is not loaded", kMenuScene);
    return;
  }
  menuRequested_ = true;
  scenes->LoadSceneAsync(kMenuScene);
}

void SplashManager::ShowToastOnUiThread(std::string text) {
  toastString = std::move(text);
  ShowToast();
}

void SplashManager::ShowToast() {
  platform::PlatformServices* services = platform::PlatformServices::Current();
  if (!services) return;
  services->ShowToast(toastString, Time::realtimeSinceStartup());
}

}  // namespace lc
