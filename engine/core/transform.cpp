/*
 * Composes world position, rotation and scale from the stored local values by recursing up the
 * parents, and turns a world value back into a local one by undoing them. Setters write local
 * fields and then mark the matrices of the subtree stale; the next read rebuilds them, parent
 * first. A change of parent or sibling order edits the child lists here and then reports to the
 * current World, which keeps scene, active state and hierarchy order in step.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/float_lanes.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace lc {

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// Only the local value is stored, so the point is first taken into the parent's space: under an
// unrotated root at (10, 0, 0) with scale 2, the world point (14, 0, 0) is stored as (2, 0, 0).
void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Invalidate();
}

Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

// World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
// keeps rounding from building up over repeated calls.
void Transform::SetRotation(const Quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Invalidate();
}

// The order of the two calls does not matter: each local value depends on the parent alone, not on
// the other one.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

// Multiplies axis by axis and ignores rotation, so it is only an approximation under a rotated
// parent with uneven scale.
Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::Invalidate() {
  if (worldStale_) return;
  worldStale_ = true;
  ++changes_;
  for (Transform* child : children_) child->Invalidate();
}

namespace {

// A moving object's matrix is rebuilt every frame, a column at a time.
using Lanes = lanes::Float4;
using lanes::Column;

// Writes the exact 0 or 1 into the fourth lane, then copies the whole column; memcpy asks no
// alignment of the matrix.
void SetColumn(Mat4& m, int j, Lanes v, float w) {
  v[3] = w;
  std::memcpy(&m[j], &v, sizeof v);
}

}  // namespace

// Rotation times scale fills the upper 3×3 and the position the last column; a parent's last row
// is always (0, 0, 0, 1), so its product needs three columns of three terms. Each entry is the
// same sum, in the same order, as translate · rotate · scale and the full parent product, less
// the terms known to be zero: only the sign of a zero entry can differ from those products.
void Transform::RebuildWorld() const {
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  const Vec3 c0 = r[0] * localScale_.x;
  const Vec3 c1 = r[1] * localScale_.y;
  const Vec3 c2 = r[2] * localScale_.z;
  const Vec3& lp = localPosition_;
  if (!parent_) {
    world_[0] = Vec4(c0, 0);
    world_[1] = Vec4(c1, 0);
    world_[2] = Vec4(c2, 0);
    world_[3] = Vec4(lp, 1);
  } else {
    // Going through the accessor rebuilds a stale parent first, up to the root, which is what
    // keeps a fresh matrix from sitting below a stale one.
    const Mat4& p = parent_->localToWorldMatrix();
    const Lanes p0 = Column(p, 0), p1 = Column(p, 1), p2 = Column(p, 2), p3 = Column(p, 3);
    SetColumn(world_, 0, p0 * c0.x + p1 * c0.y + p2 * c0.z, 0);
    SetColumn(world_, 1, p0 * c1.x + p1 * c1.y + p2 * c1.z, 0);
    SetColumn(world_, 2, p0 * c2.x + p1 * c2.y + p2 * c2.z, 0);
    SetColumn(world_, 3, p0 * lp.x + p1 * lp.y + p2 * lp.z + p3, 1);
  }
  worldStale_ = false;
}

Mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  // A root needs no matrix: with scale 2, position (1, 0, 0) and no rotation, (3, 0, 0) becomes
  // (7, 0, 0).
  if (!parent_) return localPosition_ + localRotation_ * (localScale_ * p);
  // The rows of the matrix product that a point needs, summed as that product sums them.
  const Mat4& m = localToWorldMatrix();
  return (Vec3(m[0]) * p.x + Vec3(m[1]) * p.y) + (Vec3(m[2]) * p.z + Vec3(m[3]));
}

// Undoes the outermost parent first, then this offset, rotation and scale, the reverse of
// TransformPoint: 7 less 1 is 6, divided by 2 is 3. An axis with zero scale gives 0 instead of
// infinity.
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
  return glm::inverse(rotation()) * d;
}

// Applies rotation and scale at each level but no position, so unlike TransformDirection it can
// change the length.
Vec3 Transform::TransformVector(const Vec3& v) const {
  const Vec3 local = localRotation_ * (localScale_ * v);
  return parent_ ? parent_->TransformVector(local) : local;
}

// In Self space the delta is rotated but not scaled, so its length is in world units whatever the
// object's scale.
void Transform::Translate(const Vec3& delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& euler, Space relativeTo) {
  const Quat r = QuatFromEuler(euler);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies the
    // world rotation on the left.
    localRotation_ = glm::normalize(localRotation_ * r);
    Invalidate();
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  const Vec3 d = target - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation is left as it
  // is.
  if (glm::dot(d, d) > 1e-12f) SetRotation(LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would hang every later walk of the hierarchy, so it is refused in release builds too.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) {
      log::Error("SetParent: {} cannot become a child of {}, which is itself or below it",
                 owner_->Path(), parent->owner_->Path());
      return;
    }
  // Read before the links change, since all three are composed from the old parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  Transform* old = parent_;
  if (old) old->children_.erase(std::find(old->children_.begin(), old->children_.end(), this));
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  Invalidate();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
    // A world scale of 6 under a parent of 2 becomes a local 3. Where the parent's scale is 0, no
    // local value could restore it, so the world scale itself is stored.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    Invalidate();
  }
  // Reported last, because this can run Awake or OnEnable, and those must see the final links and
  // values.
  World::Current().OnParentChanged(*owner_, old);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

// For a root this is its place in the scene's root list, or 0 when it has no scene.
int Transform::GetSiblingIndex() const {
  if (parent_)
    return static_cast<int>(std::find(parent_->children_.begin(), parent_->children_.end(), this) -
                            parent_->children_.begin());
  const Scene* s = owner_->scene();
  if (!s) return 0;
  const auto& roots = s->roots();
  return static_cast<int>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;  // roots keep their scene order
  auto& c = parent_->children_;
  c.erase(std::find(c.begin(), c.end(), this));
  // Clamped after the removal, so the index counts the other siblings: of A, B, C, moving A to 1
  // gives B, A, C.
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
  World::Current().OnSiblingsReordered(*parent_);
}

// childCount still includes this transform, so the index is one too high and the clamp brings it
// to the end.
void Transform::SetAsLastSibling() {
  SetSiblingIndex(parent_ ? parent_->childCount() : 0);
}

// Takes the first matching child at each level and does not back up to try a second one of the
// same name. An empty path returns this transform, which World::FindByPath relies on for a bare
// root name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* c : t->children_)
      if (c->owner_->name() == part && !c->owner_->IsDestroying()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

}  // namespace lc
