#include "app/toast_overlay.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/overlay.h"
#include "engine/ui/text.h"

namespace lc {

void ToastOverlay::OnDraw() {
  platform::PlatformServices* services = platform::PlatformServices::Current();
  if (!services) return;
  const std::string_view text = services->CurrentToast(Time::realtimeSinceStartup());
  if (text.empty()) return;
  const Screen& screen = Screen::Current();
  const float scale = std::min(screen.width, screen.height) / 540.0f;
  const float w = screen.width * 0.8f, h = 96 * scale;  // room for three wrapped lines
  const ui::Rect box{(screen.width - w) / 2, screen.height * 0.12f, w, h};
  ui::Overlay& overlay = ui::Overlay::Current();
  overlay.DrawRect(box, Vec4(0.05f, 0.05f, 0.08f, 0.85f));
  ui::OverlayTextStyle style;
  style.fontSize = static_cast<int>(24 * scale);
  style.alignment = TextAnchor::MiddleCenter;
  overlay.DrawText(box, text, style, Vec4(1, 1, 1, 1));
}

}  // namespace lc
