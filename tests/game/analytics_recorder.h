#pragma once
// Stands in for the analytics relay in game tests: every event sent to the object it sits on
// (tagged "AnalyticsManager"), its name, its "coordinates" parameter (empty when absent) and the
// whole event.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "game/services/analytics_event.h"

namespace lc::test {

class AnalyticsRecorder final : public Behaviour {
 public:
  std::vector<std::string> names;
  std::vector<std::string> coordinates;
  std::vector<AnalyticsEvent> events;

  void OnLog(const AnalyticsEvent& e) {
    names.emplace_back(e.name.view());
    const auto* c = e.data.Find("coordinates");
    coordinates.emplace_back(c ? c->value.text.view() : "");
    events.push_back(e);
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (const std::string& e : names) n += e == name;
    return n;
  }
  static void Reflect(TypeBuilder<AnalyticsRecorder>& t) {
    t.On(kLogEvent, &AnalyticsRecorder::OnLog);
  }
};

}  // namespace lc::test
