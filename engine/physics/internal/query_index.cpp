#include "engine/physics/internal/query_index.h"

#include <algorithm>
#include <limits>

#include "engine/physics/internal/world_impl.h"

namespace lc::physics_internal {

namespace {

// One object a leaf: the leaf's box is then the object's own, tested once.
constexpr int kLeafSize = 1;

btVector3 Centre(const QueryIndex::Item& item) {
  return (item.min + item.max) * 0.5f;
}

float Area(const btVector3& min, const btVector3& max) {
  const btVector3 d = max - min;
  return d.x() * d.y() + d.y() * d.z() + d.z() * d.x();
}

void ReadBox(QueryIndex::Item& item) {
  const btBroadphaseProxy* proxy = item.object->getBroadphaseHandle();
  item.min = proxy->m_aabbMin;
  item.max = proxy->m_aabbMax;
}

}  // namespace

QueryIndex::QueryIndex() {
  solids_.items.reserve(512);
  solids_.nodes.reserve(1024);
  triggers_.items.reserve(256);
  triggers_.nodes.reserve(512);
  area_.reserve(512);
}

void QueryIndex::Refresh(const std::vector<ColliderState*>& colliders) {
  if (rebuild_) {
    solids_.items.clear();
    triggers_.items.clear();
    for (const ColliderState* s : colliders) {
      if (s->role != Role::Static || !s->object->getBroadphaseHandle()) continue;
      Item item{{0, 0, 0}, {0, 0, 0}, s->object.get()};
      ReadBox(item);
      (s->collider->isTrigger() ? triggers_ : solids_).items.push_back(item);
    }
    Build(solids_);
    Build(triggers_);
  } else if (refit_) {
    for (Tree* tree : {&solids_, &triggers_}) {
      for (Item& item : tree->items) ReadBox(item);
      Refit(*tree);
    }
  }
  rebuild_ = refit_ = false;
}

void QueryIndex::Build(Tree& tree) {
  tree.nodes.clear();
  if (tree.items.empty()) return;
  tree.nodes.emplace_back();
  BuildRange(tree, 0, 0, static_cast<int>(tree.items.size()));
}

// Fills node `index` for items [begin, end), split where the two halves' surface areas times
// their counts add up least (big boxes such as floors end up near the root, on their own). A
// node's two children sit side by side, after it.
void QueryIndex::BuildRange(Tree& tree, int index, int begin, int end) {
  btVector3 lo = tree.items[begin].min, hi = tree.items[begin].max;
  for (int i = begin + 1; i < end; ++i) {
    lo.setMin(tree.items[i].min);
    hi.setMax(tree.items[i].max);
  }
  tree.nodes[index].min = lo;
  tree.nodes[index].max = hi;
  const int n = end - begin;
  if (n <= kLeafSize) {
    tree.nodes[index].first = begin;
    tree.nodes[index].count = n;
    return;
  }
  auto byAxis = [](int axis) {
    return [axis](const Item& a, const Item& b) {
      const btVector3 ca = Centre(a), cb = Centre(b);
      if (ca[axis] != cb[axis]) return ca[axis] < cb[axis];
      const int next = (axis + 1) % 3, last = (axis + 2) % 3;
      return ca[next] != cb[next] ? ca[next] < cb[next] : ca[last] < cb[last];
    };
  };
  float bestCost = std::numeric_limits<float>::infinity();
  int bestAxis = 0, bestSplit = begin + n / 2;
  area_.resize(static_cast<std::size_t>(n));
  for (int axis = 0; axis < 3; ++axis) {
    std::sort(tree.items.begin() + begin, tree.items.begin() + end, byAxis(axis));
    // area_[k]: the area of the box around items [begin + k, end).
    btVector3 rlo = tree.items[end - 1].min, rhi = tree.items[end - 1].max;
    for (int k = n - 1; k >= 1; --k) {
      rlo.setMin(tree.items[begin + k].min);
      rhi.setMax(tree.items[begin + k].max);
      area_[static_cast<std::size_t>(k)] = Area(rlo, rhi);
    }
    btVector3 llo = tree.items[begin].min, lhi = tree.items[begin].max;
    for (int k = 1; k < n; ++k) {  // left: [begin, begin + k)
      llo.setMin(tree.items[begin + k - 1].min);
      lhi.setMax(tree.items[begin + k - 1].max);
      const float cost = Area(llo, lhi) * static_cast<float>(k) +
                         area_[static_cast<std::size_t>(k)] * static_cast<float>(n - k);
      if (cost < bestCost) {
        bestCost = cost;
        bestAxis = axis;
        bestSplit = begin + k;
      }
    }
  }
  std::sort(tree.items.begin() + begin, tree.items.begin() + end, byAxis(bestAxis));
  const int children = static_cast<int>(tree.nodes.size());
  tree.nodes[index].first = children;
  tree.nodes[index].count = 0;
  tree.nodes.emplace_back();
  tree.nodes.emplace_back();
  BuildRange(tree, children, begin, bestSplit);
  BuildRange(tree, children + 1, bestSplit, end);
}

void QueryIndex::Refit(Tree& tree) {
  // Children always come after their parent, so one backward pass refits every node.
  for (int i = static_cast<int>(tree.nodes.size()) - 1; i >= 0; --i) {
    Node& n = tree.nodes[i];
    const int first = n.first;
    if (n.count > 0) {
      n.min = tree.items[first].min;
      n.max = tree.items[first].max;
      for (int k = 1; k < n.count; ++k) {
        n.min.setMin(tree.items[first + k].min);
        n.max.setMax(tree.items[first + k].max);
      }
    } else {
      n.min = tree.nodes[first].min;
      n.max = tree.nodes[first].max;
      n.min.setMin(tree.nodes[first + 1].min);
      n.max.setMax(tree.nodes[first + 1].max);
    }
  }
}

}  // namespace lc::physics_internal
