#pragma once
// The world's objects by tag, so a tag lookup reads the few objects that carry the tag instead of
// walking the whole hierarchy. Each list is kept in hierarchy order (what a walk of the scenes
// would meet first comes first), re-sorted lazily after the hierarchy changed: a list that is
// still in order costs one compare per member.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace lc {

class World::TagIndex {
 public:
  // Files the object under its current tag / takes it out of its list.
  void Add(GameObject& g);
  void Remove(GameObject& g);
  // Some object moved in the hierarchy (a new parent, root or scene, or a sibling reordered).
  void OrderChanged() { ++epoch_; }

  // Calls `visit` for every active object with the tag, in hierarchy order, until it returns
  // true. `visit` must not change the hierarchy.
  template <class Fn>
  void Visit(std::string_view tag, Fn&& visit) const {
    Bucket* b = Find(tag);
    if (!b) return;
    if (b->sortedAt != epoch_) Sort(*b);
    for (GameObject* g : b->members)
      if (Reachable(*g) && visit(*g)) return;
  }

  // Whether `a` comes before `b` in a walk of the loaded scenes.
  static bool HierarchyBefore(const GameObject& a, const GameObject& b);

 private:
  struct Bucket {
    std::string tag;
    std::vector<GameObject*> members;
    std::uint64_t sortedAt = 0;
  };
  Bucket* Find(std::string_view tag) const;
  void Sort(Bucket& b) const;
  // What a walk over active objects would visit: loaded scene, it and every parent active and
  // not being destroyed, and attached to its scene.
  static bool Reachable(const GameObject& g);

  mutable std::vector<Bucket> buckets_;
  std::uint64_t epoch_ = 1;
};

}  // namespace lc
