#pragma once
// The static scenery as the queries see it: one bounding-volume tree of the solid colliders and
// one of the triggers. Bullet's broadphase mixes both with every moving body, so a short ray
// through a level full of trigger strips walked most of it; split, a query that ignores
// triggers never looks at one. Leaves carry the objects' broadphase boxes, so a leaf is a
// candidate exactly when it was one in Bullet's trees. Internal to engine/physics.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace lc {
class Collider;
}

namespace lc::physics_internal {

struct ColliderState;

class QueryIndex {
 public:
  struct Item {
    btVector3 min, max;  // the object's broadphase box
    const btCollisionObject* object;
    // A static collider is one plain shape, so the rays can skip the object's shape list and
    // the pose inverse per test: both are read when the box is.
    Collider* collider = nullptr;
    const Collider* owner = nullptr;  // the collider it stands for, compound or not (its layer)
    btTransform toLocal;              // world -> the shape's frame
  };
  // count > 0: a leaf of items [first, first + count); otherwise children first and first + 1.
  // Plain floats, so a node is half a cache line and two siblings share one.
  struct Node {
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
    int first = 0;
    int count = 0;
  };
  // The items by where they stand on the ground: a vertical ray (the ground probe) looks
  // only at those whose footprint covers the cell it falls in. Upper nodes of the tree span
  // most of the floor, so a vertical ray went down through a third of them.
  struct Grid {
    float origin[2] = {0, 0};  // x, z of the root box's low corner
    float scale[2] = {0, 0};   // cells per metre
    int size[2] = {0, 0};
    std::vector<int> starts;  // cell c holds cells[starts[c] .. starts[c + 1])
    std::vector<int> cells;   // item indices
    // The cell a point falls in; a footprint covering the point covers it (the mapping from
    // a coordinate to its cell never decreases, and footprints are a little wider than the
    // boxes, as the slab test is).
    int CellOf(float x, float z) const { return Coordinate(x, 0) * size[1] + Coordinate(z, 1); }
    int Coordinate(float v, int axis) const {
      const float f = std::floor((v - origin[axis]) * scale[axis]);
      return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(size[axis] - 1)));
    }
  };
  struct Tree {
    std::vector<Node> nodes;  // nodes[0] is the root when there are items
    std::vector<Item> items;
    int depth = 0;  // nodes on the longest path from the root
    // A bit for every layer one of its items is on: a query whose mask has none of them needs
    // no walk (the cover search looks for cover and characters, the solid tree holds walls).
    std::uint32_t layers = ~0u;
    bool MayHold(std::uint32_t mask) const { return (layers & mask) != 0; }
    Grid grid;
    bool empty() const { return items.empty(); }
  };

  QueryIndex();

  // A static collider joined or left: the trees are rebuilt before the next query.
  void StaticsChanged() { rebuild_ = true; }
  // A static collider moved: its box is read again and the trees refitted.
  void StaticMoved() { refit_ = true; }
  // Brings the trees up to date with the static colliders among `colliders`.
  // `layerChanges` is the world's count of layer changes: when it moved, the trees' layers are
  // gathered again.
  void Refresh(const std::vector<ColliderState*>& colliders, std::uint64_t layerChanges) {
    if (rebuild_ || refit_) Update(colliders);
    if (layerChanges != layersSeen_) GatherLayers(layerChanges);
  }

  const Tree& solids() const { return solids_; }
  const Tree& triggers() const { return triggers_; }

 private:
  void Update(const std::vector<ColliderState*>& colliders);
  void GatherLayers(std::uint64_t layerChanges);
  void Build(Tree& tree);
  int BuildRange(Tree& tree, int index, int begin, int end);  // the depth below `index`
  static void Refit(Tree& tree);
  static void BuildGrid(Tree& tree);

  Tree solids_, triggers_;
  std::vector<float> area_;  // scratch of the build
  bool rebuild_ = true;
  std::uint64_t layersSeen_ = ~0ull;
  bool refit_ = false;
};

}  // namespace lc::physics_internal
