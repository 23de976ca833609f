/*
 * Enters the service components in the component registry under their string names. Each entry
 * also names Behaviour as its base, and Behaviour itself is entered first. A name changed here
 * must change wherever it is looked up.
 */
#include "game/services/register_services.h"

#include "game/services/analytics_manager.h"
#include "game/services/ggs_manager.h"
#include "game/services/leaderboard_screen.h"
#include "game/services/social_event_manager.h"

namespace lc {

void RegisterServicesComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Behaviour, Behaviour>("Behaviour");
  r.Register<AnalyticsManager, Behaviour>("AnalyticsManager");
  r.Register<SocialEventManager, Behaviour>("SocialEventManager");
  r.Register<GGSManager, Behaviour>("GGSManager");
  r.Register<LeaderboardScreen, Behaviour>("LeaderboardScreen");
}

}  // namespace lc
