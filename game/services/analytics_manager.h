#pragma once
// The analytics relay on the object tagged "AnalyticsManager": adds the device identifier and
// the game time to each event and hands it to the analytics service.
#include "engine/core/type_builder.h"
#include "game/services/analytics_event.h"

namespace lc {

class AnalyticsManager : public Behaviour {
 public:
  void LogEvent(const AnalyticsEvent& event);
  static void Reflect(TypeBuilder<AnalyticsManager>& t);
};

}  // namespace lc
