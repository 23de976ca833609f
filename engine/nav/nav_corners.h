#pragma once
// Internal to engine/nav: the next corners of an agent's corridor, string-pulled over the
// bake's polygon table. Detour's own corner search looks every polygon up by reference, checks
// it and walks its links for each portal on each call, which was most of its cost; the answers
// here are the same, bit for bit.
#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_poly_table.h"

namespace lc {

// The corridor's next corners (at most `maxCorners`), as dtPathCorridor::findCorners finds
// them: the string-pulled path from the corridor's position towards its target, without the
// points that lie on the position itself. `table` must be built for the corridor's mesh.
int FindCorners(const NavPolyTable& table, const dtPathCorridor& corridor,
                const dtNavMeshQuery& query, float* cornerVerts, unsigned char* cornerFlags,
                dtPolyRef* cornerPolys, int maxCorners);

}  // namespace lc
