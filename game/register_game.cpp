#include "game/register_game.h"

namespace lc {

void RegisterGameComponents() {}

}  // namespace lc
