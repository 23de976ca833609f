#pragma once
// Internal to engine/nav: moving a corridor's position as dtPathCorridor::movePosition does.
// Nearly every move an agent makes in a frame (a few centimetres) ends over the polygon it
// started on; Detour then searches the polygon's surroundings, finds the end inside it at once,
// merges the corridor with itself and looks the height up by reference. Here such a move only
// sets the new position, on the height the polygon table gives; any other move is Detour's.
#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_poly_table.h"

namespace lc {

// `scratch` holds `maxPath` references; `maxPath` is the corridor's capacity.
bool MoveCorridor(const NavPolyTable& table, dtPathCorridor& corridor, const float* npos,
                  dtNavMeshQuery& query, const dtQueryFilter* filter, dtPolyRef* scratch,
                  int maxPath);

}  // namespace lc
