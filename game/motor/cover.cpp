#include "game/motor/cover.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/physics/box_collider.h"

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
  Vec3 f = transform().forward();
  f.y = 0;
  const float len = Magnitude(f);
  return len > 1e-5f ? f / len : kForward;
}

float Cover::Height() const {
  const BoxCollider* box = box_.Get();
  if (!box) return 0;
  return box->size().y * std::abs(transform().lossyScale().y);
}

}  // namespace lc
