#pragma once
// Internal to engine/nav: the crowd's grid of agents for finding neighbours, answering as
// dtProximityGrid does, id for id and in the same order (which neighbours a crowded agent keeps
// depends on that order). Detour hashes every covered cell into a shared bucket list, so a query
// walks the items of other cells that share a bucket, and it drops an agent met again in a
// second cell by searching the ids found so far. Here each cell keeps its own list, and an agent
// met in a cell counts only in the first of its cells the query visits, which is known from the
// cells it covers: no search, and a query is const, so any number of threads may ask at once.
#include <cstdint>
#include <vector>

namespace lc {

class NavProximityGrid {
 public:
  // dtProximityGrid::init: at most `poolSize` agent-cells per build, cells `cellSize` wide.
  void Init(int poolSize, float cellSize);
  void Clear();
  // An agent's box; each id at most once between clears. False when a covered cell lies beyond
  // the range Detour keeps cell coordinates in (short integers): the caller then asks Detour.
  bool Add(unsigned short id, float minX, float minY, float maxX, float maxY);
  // Up to `maxIds` ids of the agents whose cells meet the box, in Detour's order.
  int Query(float minX, float minY, float maxX, float maxY, unsigned short* ids, int maxIds) const;

 private:
  struct Item {
    int x, y;            // the cell
    int firstX, firstY;  // the agent's first covered cell
    int next;            // the next item of the same cell, added before it; -1 at the end
    unsigned short id;
  };
  struct Cell {
    int x, y;
    int head;  // the cell's last added item
    std::uint32_t stamp;
  };
  int CellSlot(int x, int y) const;  // where the cell is or would go

  float invCellSize_ = 1;
  int poolSize_ = 0;
  std::vector<Item> items_;
  std::vector<Cell> cells_;  // open addressing, a power of two in size
  std::uint32_t stamp_ = 1;  // cells of another stamp are empty
};

}  // namespace lc
