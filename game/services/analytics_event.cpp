/*
 * Formats vectors as short texts for event data, and packs an event's name and data into one
 * message for the relay.
 */
#include "game/services/analytics_event.h"

#include <fmt/format.h>

namespace lc {

FixedText<96> FormatVector(const Vec3& v) {
  char buf[96];
  const auto r = fmt::format_to_n(buf, sizeof buf, "({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
  // format_to_n reports the length the whole text needed, even when it was cut, so the view is
  // capped at the buffer.
  return FixedText<96>(std::string_view(buf, r.size < sizeof buf ? r.size : sizeof buf));
}

FixedText<96> FormatVector(const Vec2& v) {
  char buf[96];
  const auto r = fmt::format_to_n(buf, sizeof buf, "({:.1f}, {:.1f})", v.x, v.y);
  return FixedText<96>(std::string_view(buf, r.size < sizeof buf ? r.size : sizeof buf));
}

void SendAnalyticsEvent(GameObject* relay, std::string_view name, const EventParams& data) {
  if (!relay) return;
  AnalyticsEvent e;
  e.name.Assign(name);
  e.data = data;
  relay->SendMessage(kLogEvent, e);
}

}  // namespace lc
