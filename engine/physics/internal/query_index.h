#pragma once
// The static scenery as the queries see it: one bounding-volume tree of the solid colliders and
// one of the triggers. Bullet's broadphase mixes both with every moving body, so a short ray
// through a level full of trigger strips walked most of it; split, a query that ignores
// triggers never looks at one. Leaves carry the objects' broadphase boxes, so a leaf is a
// candidate exactly when it was one in Bullet's trees. Internal to engine/physics.
#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace lc::physics_internal {

struct ColliderState;

class QueryIndex {
 public:
  struct Item {
    btVector3 min, max;  // the object's broadphase box
    const btCollisionObject* object;
  };
  // count > 0: a leaf of items [first, first + count); otherwise children first and first + 1.
  struct Node {
    btVector3 min, max;
    int first = 0;
    int count = 0;
  };
  struct Tree {
    std::vector<Node> nodes;  // nodes[0] is the root when there are items
    std::vector<Item> items;
    bool empty() const { return items.empty(); }
  };

  QueryIndex();

  // A static collider joined or left: the trees are rebuilt before the next query.
  void StaticsChanged() { rebuild_ = true; }
  // A static collider moved: its box is read again and the trees refitted.
  void StaticMoved() { refit_ = true; }
  // Brings the trees up to date with the static colliders among `colliders`.
  void Refresh(const std::vector<ColliderState*>& colliders);

  const Tree& solids() const { return solids_; }
  const Tree& triggers() const { return triggers_; }

 private:
  void Build(Tree& tree);
  void BuildRange(Tree& tree, int index, int begin, int end);
  static void Refit(Tree& tree);

  Tree solids_, triggers_;
  std::vector<float> area_;  // scratch of the build
  bool rebuild_ = true;
  bool refit_ = false;
};

}  // namespace lc::physics_internal
