#pragma once
// The event message every component reports with: a name and its data, sent as "LogEvent" to
// the object tagged "AnalyticsManager". Vectors in data are texts "(x.x, y.y, z.z)", flags
// "True"/"False".
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/platform/event_params.h"

namespace lc {

struct AnalyticsEvent {
  FixedText<48> name;
  EventParams data;
};

inline const Message<AnalyticsEvent> kLogEvent{"LogEvent"};

// "(1.0, 2.0, 3.0)" and "(1.0, 2.0)": one decimal each.
FixedText<96> FormatVector(const Vec3& v);
FixedText<96> FormatVector(const Vec2& v);
inline std::string_view FormatFlag(bool b) {
  return b ? "True" : "False";
}

// Sends the event to `relay` (the object tagged "AnalyticsManager", found once by the sender);
// skipped when the relay is absent.
void SendAnalyticsEvent(GameObject* relay, std::string_view name, const EventParams& data = {});

}  // namespace lc
