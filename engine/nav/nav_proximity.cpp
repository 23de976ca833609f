#include "engine/nav/nav_proximity.h"

#include <DetourCommon.h>

#include <algorithm>
#include <bit>
#include <limits>

namespace lc {
namespace {

constexpr int kShortMin = std::numeric_limits<short>::min();
constexpr int kShortMax = std::numeric_limits<short>::max();

// Detour's cell of a coordinate, computed as it computes it.
int CellOf(float v, float inv) {
  return static_cast<int>(dtMathFloorf(v * inv));
}

}  // namespace

void NavProximityGrid::Init(int poolSize, float cellSize) {
  invCellSize_ = 1.0f / cellSize;
  poolSize_ = std::max(poolSize, 0);
  items_.clear();
  items_.reserve(static_cast<std::size_t>(poolSize_));
  // At most half full: a probe for an empty cell ends after a step or two.
  cells_.assign(std::bit_ceil(static_cast<std::size_t>(std::max(poolSize_, 1)) * 2), Cell{});
  stamp_ = 1;
}

void NavProximityGrid::Clear() {
  items_.clear();
  if (++stamp_ == 0) {  // the stamps wrapped: every cell is emptied once
    std::fill(cells_.begin(), cells_.end(), Cell{});
    stamp_ = 1;
  }
}

int NavProximityGrid::CellSlot(int x, int y) const {
  const auto mask = static_cast<std::uint32_t>(cells_.size() - 1);
  auto h =
      (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
  for (;; ++h) {
    const Cell& c = cells_[h & mask];
    if (c.stamp != stamp_ || (c.x == x && c.y == y)) return static_cast<int>(h & mask);
  }
}

bool NavProximityGrid::Add(unsigned short id, float minX, float minY, float maxX, float maxY) {
  const int x0 = CellOf(minX, invCellSize_), y0 = CellOf(minY, invCellSize_);
  const int x1 = CellOf(maxX, invCellSize_), y1 = CellOf(maxY, invCellSize_);
  if (x1 >= x0 && y1 >= y0 &&
      (x0 < kShortMin || y0 < kShortMin || x1 > kShortMax || y1 > kShortMax))
    return false;
  // Detour's order, row by row; what does not fit in the pool is left out, as Detour leaves it.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (static_cast<int>(items_.size()) >= poolSize_) return true;
      Cell& c = cells_[static_cast<std::size_t>(CellSlot(x, y))];
      if (c.stamp != stamp_) c = Cell{x, y, -1, stamp_};
      items_.push_back(Item{x, y, x0, y0, c.head, id});
      c.head = static_cast<int>(items_.size()) - 1;
    }
  return true;
}

int NavProximityGrid::Query(float minX, float minY, float maxX, float maxY, unsigned short* ids,
                            int maxIds) const {
  const int x0 = CellOf(minX, invCellSize_), y0 = CellOf(minY, invCellSize_);
  const int x1 = CellOf(maxX, invCellSize_), y1 = CellOf(maxY, invCellSize_);
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Cell& c = cells_[static_cast<std::size_t>(CellSlot(x, y))];
      if (c.stamp != stamp_) continue;
      // Newest first, as Detour's bucket lists run.
      for (int i = c.head; i >= 0;) {
        const Item& item = items_[static_cast<std::size_t>(i)];
        // The first of the agent's cells inside the box, row by row, is where it is met first.
        if (item.x == std::max(item.firstX, x0) && item.y == std::max(item.firstY, y0)) {
          if (n >= maxIds) return n;
          ids[n++] = item.id;
        }
        i = item.next;
      }
    }
  return n;
}

}  // namespace lc
