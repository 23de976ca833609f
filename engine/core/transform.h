#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy. Local values
// are stored; world values are composed from the parents on request. The world matrix is kept
// until this transform or one above it changes: renderers, colliders and cameras read it for
// every object every frame, and most of the level never moves.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace lc {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Invalidate();
  }
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Invalidate();
  }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Invalidate();
  }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) {
    localRotation_ = QuatFromEuler(e);
    Invalidate();
  }

  Vec3 position() const;
  void SetPosition(const Vec3& worldPosition);
  Quat rotation() const;
  void SetRotation(const Quat& worldRotation);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }
  Vec3 lossyScale() const;
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  void SetForward(const Vec3& f) { SetRotation(LookRotation(f)); }

  // Asked for by every renderer, collider and camera every frame: the clean case stays inline.
  const Mat4& localToWorldMatrix() const {
    if (worldStale_) RebuildWorld();
    return world_;
  }
  // Moves on when the world matrix may have changed (this transform or one above it was set).
  // A reader that keeps a copy of the matrix compares counts instead of matrices, provided it
  // reads the matrix whenever the count moved: the count moves once per change seen after the
  // matrix was last read.
  std::uint32_t changeCount() const { return changes_; }
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const;
  Vec3 TransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);

  Transform* parent() const { return parent_; }
  // Re-parents; with `worldPositionStays` the world position, rotation and scale are kept,
  // otherwise the local values are kept. A null parent makes the object a root of its scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  bool IsChildOf(const Transform& other) const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Room for `count` children, for a pool that attaches its objects here during play.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // Finds a descendant by a path of names ("a/b/c"); inactive objects are found too.
  Transform* Find(std::string_view path) const;

 private:
  friend class World;
  // Marks this matrix and every one below it stale. A stale transform's descendants are always
  // stale too (a matrix is rebuilt only after its parent's), so the walk stops at the first one.
  // Touches only this transform and those below it, nothing shared: the animators write their
  // own bones from worker threads (engine/anim/animation_system.h).
  void Invalidate();
  void RebuildWorld() const;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 world_{1};
  mutable bool worldStale_ = true;
  std::uint32_t changes_ = 0;
};

}  // namespace lc
