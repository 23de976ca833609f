#pragma once
// The moving objects (bodies and the colliders riding on them) by where they stand on the
// ground: a hashed grid of square cells over x and z, each object filed in every cell its
// broadphase box covers. A query gathers the objects of the cells its box or segment crosses and
// hands them over in list order, so it meets the same candidates in the same order as a walk of
// the whole list would, fewer of them. Objects move a few centimetres a step, so most moves leave
// an object in its cells and cost a compare. Internal to engine/physics.
#include <cstdint>
#include <vector>

#include <LinearMath/btVector3.h>

namespace lc::physics_internal {

class MoverGrid {
 public:
  static constexpr float kCell = 2.0f;   // metres: a character spans one or two
  static constexpr int kBuckets = 1024;  // hashed cells; a collision only adds candidates
  static constexpr int kMaxSpan = 8;     // cells a side: a larger object is always a candidate
  static constexpr int kMaxCells = 256;  // a query crossing more walks the whole list instead

  MoverGrid();

  // Empties the grid for objects 0 .. count - 1 (none filed yet).
  void Reset(std::size_t count);
  // Files object `slot` by its box, or moves it to the cells of its new one.
  void Place(int slot, const btVector3& min, const btVector3& max);

  // The objects whose cells meet the box [min, max] (x and z), in ascending order, into `out`;
  // false (and `out` untouched) when the box crosses too many cells to be worth it.
  bool Near(const btVector3& min, const btVector3& max, std::vector<int>& out);
  // The same for the segment from `from` to `to`, through the cells it crosses only.
  bool Along(const btVector3& from, const btVector3& to, std::vector<int>& out);

 private:
  struct Span {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // cells covered; x1 < x0 when not filed
    bool big = false;
    bool operator==(const Span&) const = default;
  };
  static int CellOf(float v);
  static std::size_t Bucket(int x, int z);
  Span SpanOf(const btVector3& min, const btVector3& max) const;
  void File(int slot, const Span& s);
  void Unfile(int slot, const Span& s);
  void Gather(std::size_t bucket, std::vector<int>& out);
  void Finish(std::vector<int>& out);

  std::vector<std::vector<int>> buckets_;
  std::vector<Span> spans_;
  std::vector<int> big_;  // slots too large to file
  std::vector<std::uint32_t> marks_;
  std::uint32_t mark_ = 0;
};

}  // namespace lc::physics_internal
