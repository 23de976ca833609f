#include "game/hud/fading_scene.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/ui/overlay.h"
#include "engine/ui/ui_system.h"

namespace lc {

void FadingScene::Reflect(TypeBuilder<FadingScene>& t) {
  t.Field("fadeOutTexture", &FadingScene::fadeOutTexture, "drawn over the screen; none: black");
  t.Field("fadeSpeed", &FadingScene::fadeSpeed, "alpha per second of game time");
  t.Field("drawDepth", &FadingScene::drawDepth);
  t.Field("alpha", &FadingScene::alpha, "0 clear .. 1 covered");
  t.Field("fadeDirection", &FadingScene::fadeDirection, "-1 fades in, 1 fades out");
  t.Method("BeginFade", &FadingScene::BeginFadeMethod);
}

float FadingScene::BeginFade(int direction) {
  fadeDirection = direction;
  return fadeSpeed;
}

void FadingScene::Awake() {
  // A newly loaded scene always uncovers itself.
  fadeDirection = -1;
}

void FadingScene::Update() {
  alpha = std::clamp(alpha + fadeSpeed * static_cast<float>(fadeDirection) * Time::deltaTime(),
                     0.0f, 1.0f);
}

void FadingScene::OnOverlay() {
  UiSystem* ui = UiSystem::CurrentOrNull();
  if (alpha <= 0 || !ui) return;
  const Screen& screen = Screen::Current();
  ui::Overlay& overlay = ui->overlay();
  const int depth = overlay.depth();
  overlay.SetDepth(drawDepth);
  const ui::Rect all{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  const Vec4 color = fadeOutTexture ? Vec4(1, 1, 1, alpha) : Vec4(0, 0, 0, alpha);
  overlay.DrawTexture(all, fadeOutTexture.get(), color);
  overlay.SetDepth(depth);
}

}  // namespace lc
