#include "engine/physics/internal/query_index.h"

#include <algorithm>
#include <limits>

#include "engine/physics/internal/world_impl.h"

namespace lc::physics_internal {

namespace {

// One object a leaf: the leaf's box is then the object's own, tested once.
constexpr int kLeafSize = 1;
constexpr int kMaxGridSide = 32;
// The slab test takes a box whose low side lies beyond a vertical ray by up to 1 / its huge
// inverse for an axis the ray does not move along: a footprint reaches that far further, with
// room for rounding, so the grid never holds back a box the test would take.
constexpr float kGridSlack = 2e-18f;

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
  item.toLocal = item.object->getWorldTransform().inverse();
}

void SetBox(QueryIndex::Node& n, const btVector3& lo, const btVector3& hi) {
  for (int i = 0; i < 3; ++i) {
    n.min[i] = lo[i];
    n.max[i] = hi[i];
  }
}

}  // namespace

QueryIndex::QueryIndex() {
  solids_.items.reserve(512);
  solids_.nodes.reserve(1024);
  triggers_.items.reserve(256);
  triggers_.nodes.reserve(512);
  area_.reserve(512);
}

void QueryIndex::Update(const std::vector<ColliderState*>& colliders) {
  if (rebuild_) {
    solids_.items.clear();
    triggers_.items.clear();
    for (const ColliderState* s : colliders) {
      if (s->role != Role::Static || !s->object->getBroadphaseHandle()) continue;
      Item item{{0, 0, 0}, {0, 0, 0}, s->object.get()};
      item.owner = s->collider;
      const btCollisionShape* shape = s->object->getCollisionShape();
      if (!shape->isCompound()) item.collider = static_cast<Collider*>(shape->getUserPointer());
      ReadBox(item);
      (s->collider->isTrigger() ? triggers_ : solids_).items.push_back(item);
    }
    Build(solids_);
    Build(triggers_);
    layersSeen_ = ~0ull;  // the items are new: their layers are gathered again
  } else if (refit_) {
    for (Tree* tree : {&solids_, &triggers_}) {
      for (Item& item : tree->items) ReadBox(item);
      Refit(*tree);
      BuildGrid(*tree);
    }
  }
  rebuild_ = refit_ = false;
}

void QueryIndex::GatherLayers(std::uint64_t layerChanges) {
  for (Tree* tree : {&solids_, &triggers_}) {
    tree->layers = 0;
    for (const Item& item : tree->items)
      tree->layers |= item.owner ? 1u << (item.owner->gameObject().layer() & 31) : ~0u;
  }
  layersSeen_ = layerChanges;
}

void QueryIndex::Build(Tree& tree) {
  tree.nodes.clear();
  tree.depth = 0;
  if (tree.items.empty()) return;
  tree.nodes.emplace_back();
  tree.depth = BuildRange(tree, 0, 0, static_cast<int>(tree.items.size()));
  BuildGrid(tree);
}

void QueryIndex::BuildGrid(Tree& tree) {
  Grid& g = tree.grid;
  g.starts.clear();
  g.cells.clear();
  if (tree.items.empty()) return;
  const Node& root = tree.nodes[0];
  // About two cells a side per square root of the items: a few items a cell on a furnished floor.
  const int side = std::clamp(
      static_cast<int>(std::sqrt(static_cast<float>(tree.items.size())) * 2), 1, kMaxGridSide);
  for (int a = 0; a < 2; ++a) {
    const int axis = a == 0 ? 0 : 2;
    const float extent = root.max[axis] - root.min[axis];
    g.origin[a] = root.min[axis];
    g.size[a] = extent > 0 ? side : 1;
    g.scale[a] = extent > 0 ? static_cast<float>(side) / extent : 0.0f;
  }
  const int count = g.size[0] * g.size[1];
  g.starts.assign(static_cast<std::size_t>(count) + 1, 0);
  // Counted, then filled: each item goes into every cell its footprint covers.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < static_cast<int>(tree.items.size()); ++i) {
      const Item& item = tree.items[static_cast<std::size_t>(i)];
      const float minX = item.min.x() - kGridSlack, minZ = item.min.z() - kGridSlack;
      const int x0 = g.Coordinate(minX, 0), x1 = g.Coordinate(item.max.x(), 0);
      const int z0 = g.Coordinate(minZ, 1), z1 = g.Coordinate(item.max.z(), 1);
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
          const auto c = static_cast<std::size_t>(x * g.size[1] + z);
          if (pass == 0) {
            ++g.starts[c + 1];
          } else {
            g.cells[static_cast<std::size_t>(g.starts[c]++)] = i;
          }
        }
    }
    if (pass == 0) {
      for (int c = 0; c < count; ++c) g.starts[c + 1] += g.starts[c];
      g.cells.resize(static_cast<std::size_t>(g.starts[count]));
    } else {
      // Filling moved each start to the next cell's: shift them back.
      for (int c = count; c > 0; --c) g.starts[c] = g.starts[c - 1];
      g.starts[0] = 0;
    }
  }
}

// Fills node `index` for items [begin, end), split where the two halves' surface areas times
// their counts add up least (big boxes such as floors end up near the root, on their own). A
// node's two children sit side by side, after it.
int QueryIndex::BuildRange(Tree& tree, int index, int begin, int end) {
  btVector3 lo = tree.items[begin].min, hi = tree.items[begin].max;
  for (int i = begin + 1; i < end; ++i) {
    lo.setMin(tree.items[i].min);
    hi.setMax(tree.items[i].max);
  }
  SetBox(tree.nodes[index], lo, hi);
  const int n = end - begin;
  if (n <= kLeafSize) {
    tree.nodes[index].first = begin;
    tree.nodes[index].count = n;
    return 1;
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
  const int left = BuildRange(tree, children, begin, bestSplit);
  const int right = BuildRange(tree, children + 1, bestSplit, end);
  return 1 + std::max(left, right);
}

void QueryIndex::Refit(Tree& tree) {
  // Children always come after their parent, so one backward pass refits every node.
  for (int i = static_cast<int>(tree.nodes.size()) - 1; i >= 0; --i) {
    Node& n = tree.nodes[i];
    const int first = n.first;
    if (n.count > 0) {
      btVector3 lo = tree.items[first].min, hi = tree.items[first].max;
      for (int k = 1; k < n.count; ++k) {
        lo.setMin(tree.items[first + k].min);
        hi.setMax(tree.items[first + k].max);
      }
      SetBox(n, lo, hi);
    } else {
      const Node& a = tree.nodes[first];
      const Node& b = tree.nodes[first + 1];
      for (int k = 0; k < 3; ++k) {
        n.min[k] = std::min(a.min[k], b.min[k]);
        n.max[k] = std::max(a.max[k], b.max[k]);
      }
    }
  }
}

}  // namespace lc::physics_internal
