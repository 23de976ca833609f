#pragma once
// The moving objects (bodies and the colliders riding on them) by where they stand on the
// ground: a hashed grid of square cells over x and z, each object filed in every cell its
// broadphase box covers. A query gathers the objects of the cells its box or segment crosses as
// bits of a set the caller holds, then hands them over in ascending slot (list) order, so it
// meets the same candidates in the same order as a walk of the whole list would, fewer of them,
// with no sort and no marks kept in the grid: queries only read it, so several threads may ask at
// once. Objects move a few centimetres a step, so most moves leave an object in its cells and cost
// a compare. Internal to engine/physics.
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include <LinearMath/btVector3.h>

namespace lc::physics_internal {

class MoverGrid {
 public:
  static constexpr float kCell = 2.0f;    // metres: a character spans one or two
  static constexpr int kBuckets = 1024;   // hashed cells; a collision only adds candidates
  static constexpr int kMaxSpan = 8;      // cells a side: a larger object is always a candidate
  static constexpr int kMaxCells = 256;   // a query crossing more walks the whole list instead
  static constexpr int kMaxSlots = 4096;  // a larger crowd walks the whole list

  // The candidates of one query: a bit per slot, on the caller's stack.
  class Candidates {
   public:
    // Calls fn(slot) for each candidate, in ascending order.
    template <class Fn>
    void ForEach(Fn&& fn) const {
      for (int w = 0; w < words_; ++w)
        for (std::uint64_t b = bits_[w]; b != 0; b &= b - 1) fn(w * 64 + std::countr_zero(b));
    }

   private:
    friend class MoverGrid;
    void Clear(std::size_t slots) {
      words_ = static_cast<int>((slots + 63) / 64);
      std::memset(bits_, 0, sizeof(std::uint64_t) * static_cast<std::size_t>(words_));
    }
    void Add(int slot) { bits_[slot >> 6] |= std::uint64_t{1} << (slot & 63); }
    std::uint64_t bits_[kMaxSlots / 64];
    int words_ = 0;
  };

  MoverGrid();

  // Empties the grid for objects 0 .. count - 1 (none filed yet).
  void Reset(std::size_t count);
  // Files object `slot` by its box, or moves it to the cells of its new one.
  void Place(int slot, const btVector3& min, const btVector3& max);

  // The objects whose cells meet the box [min, max] (x and z), into `out`; false when the box
  // crosses too many cells to be worth it or the grid holds more than kMaxSlots objects.
  bool Near(const btVector3& min, const btVector3& max, Candidates& out) const;
  // The same for the segment from `from` to `to`, through the cells it crosses only.
  bool Along(const btVector3& from, const btVector3& to, Candidates& out) const;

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
  bool Begin(Candidates& out) const;  // false when there are too many objects
  void Gather(std::size_t bucket, Candidates& out) const;

  std::vector<std::vector<int>> buckets_;
  std::vector<Span> spans_;
  std::vector<int> big_;  // slots too large to file
};

}  // namespace lc::physics_internal
