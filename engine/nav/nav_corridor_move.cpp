#include "engine/nav/nav_corridor_move.h"

#include <algorithm>
#include <cstring>

namespace lc {

bool MoveCorridor(const NavPolyTable& table, dtPathCorridor& corridor, const float* npos,
                  dtNavMeshQuery& query, const dtQueryFilter* filter, dtPolyRef* scratch,
                  int maxPath) {
  const int npath = corridor.getPathCount();
  const dtPolyRef* path = corridor.getPath();
  const dtPolyRef first = npath > 0 ? path[0] : 0;
  const NavPolyTable::Poly* poly = first ? table.Lookup(first) : nullptr;
  // Detour's search would end on the first polygon: its own checks pass, the end is over it,
  // and the corridor does not come back to it later (the merge would cut that loop off).
  const bool stays = poly && filter && npath < maxPath && NavPolyTable::Passes(*filter, *poly) &&
                     dtVisfinite(corridor.getPos()) && dtVisfinite(npos) &&
                     table.Over(*poly, npos) &&
                     std::find(path + 1, path + npath, first) == path + npath;
  if (!stays) return corridor.movePosition(npos, &query, filter);

  float pos[3];
  dtVcopy(pos, npos);
  pos[1] = corridor.getPos()[1];  // kept when the height cannot be found
  table.HeightOver(query, first, *poly, npos, pos[1]);
  // The corridor lets its position be set only together with its path: set both, the path as
  // it was.
  float target[3];
  dtVcopy(target, corridor.getTarget());
  std::memcpy(scratch, path, sizeof(dtPolyRef) * static_cast<std::size_t>(npath));
  corridor.reset(first, pos);
  corridor.setCorridor(target, scratch, npath);
  return true;
}

}  // namespace lc
