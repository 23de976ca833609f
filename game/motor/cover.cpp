#include "game/motor/cover.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"

namespace lc {

void Cover::Reflect(TypeBuilder<Cover>& t) {
  t.Field("Traversable", &Cover::Traversable)
      .Field("IsVault", &Cover::IsVault)
      .Field("Drop", &Cover::Drop)
      .Field("OpenLeft", &Cover::OpenLeft)
      .Field("OpenRight", &Cover::OpenRight)
      .Field("UpOffset", &Cover::UpOffset, "metres")
      .Field("ForwardOffset", &Cover::ForwardOffset, "metres");
}

void Cover::Awake() {
  box_.Set(GetComponent<BoxCollider>());
}

Vec3 Cover::Forward() const {
  // Asked by every character near it in most frames, while covers hardly ever turn. The matrix
  // is read first so that the next change moves the count again.
  const Transform& t = transform();
  t.localToWorldMatrix();
  if (forwardKnown_ && forwardChanges_ == t.changeCount()) return forward_;
  Vec3 f = t.forward();
  f.y = 0;
  const float len = Magnitude(f);
  // A cover pointing straight up or down has no horizontal part to normalize, so it takes the
  // world's forward instead of dividing by nearly zero.
  forward_ = len > 1e-5f ? f / len : kForward;
  forwardChanges_ = t.changeCount();
  forwardKnown_ = true;
  return forward_;
}

float Cover::Height() const {
  const BoxCollider* box = box_.Get();
  if (!box) return 0;
  // A mirrored cover keeps a positive height: size 1.2 at scale -1.5 gives 1.8.
  return box->size().y * std::abs(transform().lossyScale().y);
}

bool CoverStandsBetween(const GameObject& attacker, const GameObject& target,
                        const GameObject* coverObject, std::vector<RaycastHit>& hits) {
  CoverLine line;
  if (!CoverLineBetween(attacker, target, line)) return true;
  Physics::RaycastAll(line.from, line.direction, hits, line.length, line.mask,
                      QueryTriggers::Collide);
  return CoverMetFirst(hits, coverObject, target);
}

bool CoverLineBetween(const GameObject& attacker, const GameObject& target, CoverLine& line) {
  const Vec3 from = attacker.transform().position() + kUp * 0.25f;
  const Vec3 to = target.transform().position() + kUp * 0.25f;
  const float length = Magnitude(to - from);
  if (length <= 0) return false;
  line.from = from;
  line.direction = (to - from) / length;
  line.length = length;
  line.mask = ProjectSettings::Current().GetMask({"Cover"}) | (1u << (target.layer() & 31));
  return true;
}

bool CoverMetFirst(const std::vector<RaycastHit>& hits, const GameObject* coverObject,
                   const GameObject& target) {
  float dc = 10000, dt = 10000;
  for (const RaycastHit& h : hits) {
    const GameObject* struck = h.gameObject();
    if (coverObject && struck == coverObject) dc = h.distance;
    if (struck == &target) dt = h.distance;
  }
  return dc <= dt;
}

}  // namespace lc
