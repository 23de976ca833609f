#include "game/register_game.h"

#include "game/services/register_services.h"

namespace lc {

void RegisterGameComponents() { RegisterServicesComponents(); }

}  // namespace lc
