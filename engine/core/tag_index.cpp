/*
 * Groups objects into one bucket per tag and keeps each bucket sortable into hierarchy order. Add
 * and Remove are cheap because they ignore order and clear the bucket's sort stamp; Sort restores
 * the order and stamps the bucket with the current epoch. Each object stores its bucket and slot,
 * so removal needs no search.
 */
#include "engine/core/tag_index.h"

#include <algorithm>

namespace lc {

void World::TagIndex::Add(GameObject& g) {
  Bucket* b = Find(g.tag_);
  if (!b) {
    b = &buckets_.emplace_back();
    b->tag = g.tag_;
  }
  // Stored as an index, which stays right if the bucket array reallocates.
  g.tagBucket_ = static_cast<std::uint32_t>(b - buckets_.data());
  g.tagSlot_ = static_cast<std::uint32_t>(b->members.size());
  b->members.push_back(&g);
  b->sortedAt = 0;
}

void World::TagIndex::Remove(GameObject& g) {
  Bucket& b = buckets_[g.tagBucket_];
  // Swap-remove; the next lookup puts the moved one back in its place.
  GameObject* last = b.members.back();
  // Removing B from A, B, C, D leaves A, D, C with D in slot 1. If the object is itself last, this
  // assigns it to itself.
  b.members[g.tagSlot_] = last;
  last->tagSlot_ = g.tagSlot_;
  b.members.pop_back();
  b.sortedAt = 0;
}

World::TagIndex::Bucket* World::TagIndex::Find(std::string_view tag) const {
  for (Bucket& b : buckets_)
    if (b.tag == tag) return &b;
  return nullptr;
}

void World::TagIndex::Sort(Bucket& b) const {
  // Insertion sort: after a few moves the list is nearly in order, so most members cost a
  // single compare and a misplaced one a binary search.
  auto& m = b.members;
  for (std::size_t i = 1; i < m.size(); ++i) {
    GameObject* g = m[i];
    if (!HierarchyBefore(*g, *m[i - 1])) continue;
    auto at = std::upper_bound(
        m.begin(), m.begin() + static_cast<std::ptrdiff_t>(i), g,
        [](const GameObject* x, const GameObject* y) { return HierarchyBefore(*x, *y); });
    std::move_backward(at, m.begin() + static_cast<std::ptrdiff_t>(i),
                       m.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    *at = g;
  }
  // Remove trusts these slots, so they are renumbered after the moves.
  for (std::size_t i = 0; i < m.size(); ++i) m[i]->tagSlot_ = static_cast<std::uint32_t>(i);
  b.sortedAt = epoch_;
}

namespace {
int Depth(const Transform* t) {
  int d = 0;
  for (; t->parent(); t = t->parent()) ++d;
  return d;
}
}  // namespace

bool World::TagIndex::HierarchyBefore(const GameObject& a, const GameObject& b) {
  if (&a == &b) return false;
  const std::uint64_t sa = a.scene_ ? a.scene_->order_ : 0;
  const std::uint64_t sb = b.scene_ ? b.scene_->order_ : 0;
  if (sa != sb) return sa < sb;
  const Transform* x = &a.transform();
  const Transform* y = &b.transform();
  int dx = Depth(x);
  int dy = Depth(y);
  // Lifts the deeper side until depths match; meeting the other object on the way means it is an
  // ancestor.
  for (; dx > dy; --dx) x = x->parent();
  if (x == y) return false;  // `a` is below `b`: the parent comes first
  for (; dy > dx; --dy) y = y->parent();
  if (x == y) return true;
  // Climbs to siblings under a common parent; two roots both have a null parent, which also ends
  // the loop.
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  return x->gameObject().siblingKey_ < y->gameObject().siblingKey_;
}

bool World::TagIndex::Reachable(const GameObject& g) {
  if (!g.scene_ || !g.scene_->loaded_) return false;
  const GameObject* top = &g;
  // One inactive or dying ancestor hides the object; the walk leaves the root in top.
  for (const Transform* t = &g.transform(); t; t = t->parent()) {
    top = &t->gameObject();
    if (!top->activeInHierarchy_ || top->IsDestroying()) return false;
  }
  return top->siblingKey_ != 0;
}

}  // namespace lc
