#include "engine/render/cull_groups.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace lc {

namespace {

// A group that lies across the edge of the view this many passes in a row rests, first for the
// shortest time, twice as long each time it rests again without having answered in between.
constexpr int kAcrossBeforeRest = 4;
constexpr std::uint32_t kShortestRest = 16;
constexpr std::uint32_t kLongestRest = 512;

bool FiniteVec(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

using lanes::Float4;

Float4 AsLanes(const Vec3& v) {
  return Float4{v.x, v.y, v.z, 0};
}

// Bit for bit: a -0 for a +0 only costs a new placement.
bool SameLocalValues(const Transform& t, const CullGroupMember::Link& link) {
  return std::memcmp(&t.localPosition(), &link.position, sizeof(Vec3)) == 0 &&
         std::memcmp(&t.localRotation(), &link.rotation, sizeof(Quat)) == 0 &&
         std::memcmp(&t.localScale(), &link.scale, sizeof(Vec3)) == 0;
}

// What the renderer's own box is worked out from, without working it out: each part is checked
// every frame.
bool SameShapeAsPlaced(const Renderer& renderer, const CullGroupMember& member) {
  switch (renderer.kind()) {
    case RendererKind::Mesh:
      return static_cast<int>(static_cast<const MeshRenderer&>(renderer).mesh) == member.shapeMesh;
    case RendererKind::Sprite: {
      const auto& sprite = static_cast<const SpriteRenderer&>(renderer);
      return !sprite.billboard && sprite.size == member.shapeSize;
    }
    default:
      return false;
  }
}

void NoteShapeOf(const Renderer& renderer, CullGroupMember& member) {
  member.shapeMesh = -1;
  member.shapeSize = Vec2(0);
  if (renderer.kind() == RendererKind::Mesh)
    member.shapeMesh = static_cast<int>(static_cast<const MeshRenderer&>(renderer).mesh);
  else if (renderer.kind() == RendererKind::Sprite)
    member.shapeSize = static_cast<const SpriteRenderer&>(renderer).size;
}

}  // namespace

CullGroups::CullGroups() {
  // A group per moving object with renderers: the room is taken before the first match.
  groups_.reserve(512);
}

void CullGroups::Begin() {
  ++pass_;
  for (Group& g : groups_) {
    g.members = 0;
    g.answer = Answer::None;
  }
}

void CullGroups::Gather(const std::vector<Renderer*>& renderers) {
  for (Renderer* r : renderers) {
    CullGroupMember& member = r->cullMember_;
    if (member.group >= 0) {
      Group& g = groups_[static_cast<std::size_t>(member.group)];
      // A resting group's parts are tested one by one: their places need no checking meanwhile.
      if (g.root && g.restUntil > pass_) continue;
      if (member.depth >= 0 && StillPlaced(*r, member, g)) {
        Add(g, member);
        continue;
      }
    }
    Gather(*r, member);
  }
}

void CullGroups::Gather(const Renderer& renderer, CullGroupMember& member) {
  if (!Place(renderer, member)) {
    member.group = -1;
    return;
  }
  Add(groups_[static_cast<std::size_t>(member.group)], member);
}

void CullGroups::Add(Group& g, const CullGroupMember& member) {
  if (g.members++ == 0) {
    g.min = member.inRootMin;
    g.max = member.inRootMax;
  } else {
    g.min = member.inRootMin < g.min ? member.inRootMin : g.min;
    g.max = member.inRootMax > g.max ? member.inRootMax : g.max;
  }
}

bool CullGroups::StillPlaced(const Renderer& renderer, const CullGroupMember& member,
                             const Group& g) {
  // A chain that got shorter meets a null that is no link; one that got longer ends below the
  // root.
  const Transform* t = member.self;
  for (int i = 0; i < member.depth; ++i) {
    const CullGroupMember::Link& link = member.links[static_cast<std::size_t>(i)];
    if (t != link.transform || !SameLocalValues(*t, link)) return false;
    t = t->parent();
  }
  return t == g.root && !t->parent() && SameShapeAsPlaced(renderer, member);
}

bool CullGroups::Place(const Renderer& renderer, CullGroupMember& member) {
  member.depth = -1;
  BoundingBox local;
  if (!renderer.LocalBounds(local)) return false;
  const Transform* t = &renderer.transform();
  int depth = 0;
  for (; t->parent(); t = t->parent()) {
    if (depth == CullGroupMember::kMaxDepth) return false;
    member.links[static_cast<std::size_t>(depth++)] = {t, t->localPosition(), t->localRotation(),
                                                       t->localScale()};
  }
  // From the root's child down: each transform's translate · rotate · scale.
  Mat4 inRoot(1);
  for (int i = depth - 1; i >= 0; --i) {
    const CullGroupMember::Link& link = member.links[static_cast<std::size_t>(i)];
    inRoot = glm::translate(inRoot, link.position) * glm::mat4_cast(link.rotation);
    inRoot = glm::scale(inRoot, link.scale);
  }
  const BoundingBox box = TransformBox(local, inRoot);
  // A box that is not finite could drop out of the group's and be answered for wrongly.
  if (!FiniteVec(box.min) || !FiniteVec(box.max)) return false;
  member.self = &renderer.transform();
  member.depth = depth;
  member.group = GroupOf(*t);
  NoteShapeOf(renderer, member);
  member.inRootMin = AsLanes(box.min);
  member.inRootMax = AsLanes(box.max);
  return true;
}

int CullGroups::GroupOf(const Transform& root) {
  int free = -1;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].root == &root) return static_cast<int>(i);
    if (!groups_[i].root && free < 0) free = static_cast<int>(i);
  }
  if (free < 0) {
    free = static_cast<int>(groups_.size());
    groups_.emplace_back();
  }
  Group& g = groups_[static_cast<std::size_t>(free)];
  g = Group{};
  g.root = &root;
  g.restLength = kShortestRest;
  return free;
}

void CullGroups::Decide(const Frustum& view) {
  answered_ = 0;
  for (Group& g : groups_) {
    if (!g.root || g.restUntil > pass_) continue;
    if (g.members == 0) {
      g = Group{};  // its last renderer left (or was switched off)
      continue;
    }
    const BoundingBox box{{g.min[0], g.min[1], g.min[2]}, {g.max[0], g.max[1], g.max[2]}};
    switch (view.Classify(TransformBox(box, g.root->localToWorldMatrix()))) {
      case Frustum::Side::Inside:
        g.answer = Answer::Visible;
        break;
      case Frustum::Side::Outside:
        g.answer = Answer::Hidden;
        break;
      case Frustum::Side::Across:
        break;
    }
    if (g.answer != Answer::None) {
      answered_ += g.members;
      g.acrossRun = 0;
      g.restLength = kShortestRest;
    } else if (++g.acrossRun >= kAcrossBeforeRest) {
      g.acrossRun = 0;
      g.restUntil = pass_ + g.restLength;
      g.restLength = std::min(2 * g.restLength, kLongestRest);
    }
  }
}

}  // namespace lc
