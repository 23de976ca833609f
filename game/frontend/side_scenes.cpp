#include "game/frontend/side_scenes.h"

#include "engine/core/type_builder.h"
#include "game/frontend/scene_change.h"
#include "game/frontend/stored_settings.h"

namespace lc {

namespace {

template <class Scene>
void Leave(Scene& scene, bool& leaving, std::string sceneName) {
  if (leaving) return;
  leaving = true;
  scene.StartRoutine(FadeOutAndLoad(&scene.gameObject(), std::move(sceneName)));
}

// Before the scene's labels read their first texts and its canvas is laid out.
void ApplySettingsOnArrival() {
  ApplyStoredSettings();
  RequestStoredOrientation();
}

}  // namespace

void Safehouse::Reflect(TypeBuilder<Safehouse>& t) {
  t.Method("BackPressed", &Safehouse::BackPressed);
}

void Safehouse::Awake() {
  ApplySettingsOnArrival();
}

void Safehouse::BackPressed() {
  ChangeScene("MenuScene");
}

void Safehouse::ChangeScene(std::string sceneName) {
  Leave(*this, leaving_, std::move(sceneName));
}

void Calibration::Reflect(TypeBuilder<Calibration>& t) {
  t.Method("BackPressed", &Calibration::BackPressed);
}

void Calibration::Awake() {
  ApplySettingsOnArrival();
}

void Calibration::BackPressed() {
  ChangeScene("MenuScene");
}

void Calibration::ChangeScene(std::string sceneName) {
  Leave(*this, leaving_, std::move(sceneName));
}

}  // namespace lc
