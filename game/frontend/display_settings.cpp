#include "game/frontend/display_settings.h"

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/store/save_services.h"
#include "game/frontend/menu_helpers.h"

namespace lc {
namespace {

constexpr std::string_view kScaleKey = "RenderScale";
constexpr std::string_view kCapKey = "FrameRateCap";
// The choices after "AUTO" (0), in the order a press walks them.
constexpr std::array<float, 3> kScales{0.5f, 0.75f, 1.0f};
// The capped choices, before "no cap" (0).
constexpr std::array<int, 3> kCaps{30, 60, 120};

// The stored value, 0 when none is stored; none when the stored one is unusable.
std::optional<float> StoredScale() {
  const store::Preferences* prefs = store::CurrentPrefs();
  if (!prefs || !prefs->HasKey(kScaleKey)) return 0.0f;
  const float s = prefs->GetFloat(kScaleKey, std::numeric_limits<float>::quiet_NaN());
  if (IsRenderScaleSetting(s)) return s;
  return std::nullopt;
}

// The stored value, the default when none is stored; none when the stored one is unusable.
std::optional<int> StoredCap() {
  const store::Preferences* prefs = store::CurrentPrefs();
  if (!prefs || !prefs->HasKey(kCapKey)) return kDefaultFrameRateCap;
  const int c = prefs->GetInt(kCapKey, INT_MIN);  // INT_MIN: a text, not a number of frames
  if (IsFrameRateCapSetting(c)) return c;
  return std::nullopt;
}

// The stored value as the log shows it: a text in quotes, an integer as it is.
std::string RawValue(std::string_view key) {
  const store::Preferences* prefs = store::CurrentPrefs();
  if (!prefs) return {};
  const std::string text = prefs->GetString(key);
  return text.empty() ? std::to_string(prefs->GetInt(key)) : fmt::format("\"{}\"", text);
}

}  // namespace

float ShownRenderScale() {
  return StoredScale().value_or(0.0f);
}

float NextRenderScale(float shown) {
  if (shown > 0)
    for (const float s : kScales)
      if (s > shown + 1e-4f) return s;
  return shown > 0 ? 0.0f : kScales.front();
}

std::string RenderScaleLabel(float scale) {
  if (scale <= 0) return TextForKey("labelRenderScaleAuto");
  return fmt::format("{}%", std::lround(scale * 100));
}

void ChooseRenderScale(float scale) {
  if (store::Preferences* prefs = store::CurrentPrefs()) prefs->SetFloat(kScaleKey, scale);
  if (RenderSystem* render = RenderSystem::CurrentOrNull()) render->SetRenderScale(scale);
}

int ShownFrameRateCap() {
  return StoredCap().value_or(kDefaultFrameRateCap);
}

int NextFrameRateCap(int shown) {
  if (shown > 0)
    for (const int c : kCaps)
      if (c > shown) return c;
  return shown > 0 ? 0 : kCaps.front();
}

std::string FrameRateCapLabel(int cap) {
  if (cap <= 0) return TextForKey("labelFrameRateCapNone");
  return fmt::format("{} FPS", cap);
}

void ChooseFrameRateCap(int cap) {
  StoreSetting(kCapKey, cap);
  if (RenderSystem* render = RenderSystem::CurrentOrNull()) render->SetFrameRateCap(cap);
}

void WarnAboutStoredDisplaySettings(std::string_view who) {
  if (!StoredScale())
    log::Warn(
        "{}: stored \"{}\" is {}, neither 0 (the machine's default) nor a number from {} to 1; "
        "{} is shown and used",
        who, kScaleKey, RawValue(kScaleKey), kLowestRenderScale, RenderScaleLabel(0));
  if (!StoredCap())
    log::Warn(
        "{}: stored \"{}\" is {}, not a number of frames from 0 (no cap) to {}; {} is shown and "
        "used",
        who, kCapKey, RawValue(kCapKey), kHighestFrameRateCap,
        FrameRateCapLabel(kDefaultFrameRateCap));
}

}  // namespace lc
