/*
 * Switches the contact between a character's collider and the level's cover, one pair at a time.
 * IgnoreCover(true) turns the pairs off at once; IgnoreCover(false) has RestoreClear turn back on
 * those that no longer overlap, and LateUpdate repeats that until none is left. The physics engine
 * remembers which pairs are off, so the component itself keeps just two flags.
 */
#include "game/motor/cover_vault_fallback.h"

#include <algorithm>

#include "engine/core/project_settings.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/ai/placement/cover_list.h"

namespace lc {

namespace {

// Resting contact leaves boxes touching; only a real overlap keeps a pair off.
constexpr float kContactSlop = 0.02f;

bool Overlapping(const Collider& own, const Collider& cover) {
  if (cover.isTrigger()) return false;  // nothing to be thrown out of
  Bounds b = cover.bounds();
  // An extent of 0.5 shrinks to 0.48; one thinner than the slop stops at 0, since a negative
  // extent would make an inside-out box.
  b.extents = glm::max(b.extents - Vec3(kContactSlop), Vec3(0));
  return own.bounds().Intersects(b);
}

// The layer is tested per object and the walk goes on below objects that fail it, so a solid on
// the layer is found under a parent on another one.
template <class Fn>
void ForEachSolidOnLayer(const Transform& t, int layer, Fn& fn) {
  const GameObject& go = t.gameObject();
  if (go.layer() == layer)
    for (const auto& c : go.components())
      if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && !collider->isTrigger())
        fn(*collider);
  for (const Transform* child : t.children()) ForEachSolidOnLayer(*child, layer, fn);
}

}  // namespace

void CoverVaultFallback::Reflect(TypeBuilder<CoverVaultFallback>& t) {
  t.Field("covers", &CoverVaultFallback::covers, "the CoverList; null: on the object \"Cover\"");
  t.Field("myCollider", &CoverVaultFallback::myCollider, "null: the character's own collider");
  t.Method("IgnoreCover", &CoverVaultFallback::IgnoreCover);
}

void CoverVaultFallback::FindReferences() {
  if (!covers)
    if (const GameObject* holder = World::Current().Find("Cover"))
      covers.Set(holder->GetComponent<CoverList>());
  if (!myCollider) myCollider.Set(GetComponent<Collider>());
  coverObjectLayer_ = ProjectSettings::Current().NameToLayer("CoverObject");
}

void CoverVaultFallback::Start() {
  FindReferences();
}

template <class Fn>
void CoverVaultFallback::ForEachCover(Fn&& fn) const {
  const CoverList* list = covers.Get();
  if (!list) return;
  for (const Ref<Collider>& c : list->coverObjects)
    if (Collider* collider = c.Get()) fn(*collider);
  // A collider both listed and on the layer is visited twice, which is harmless because setting a
  // pair to the same state again changes nothing.
  if (coverObjectLayer_ >= 0) ForEachSolidOnLayer(list->transform(), coverObjectLayer_, fn);
}

void CoverVaultFallback::IgnoreCover(bool state) {
  // The motor may ask before this component's first frame (both start in the same frame).
  if (!started()) FindReferences();
  Collider* own = myCollider.Get();
  if (!own) return;
  ignoring_ = state;
  // Clearing this ends a restore still under way, so LateUpdate cannot turn pairs back on while
  // the character is meant to pass through.
  restoring_ = false;
  if (state) {
    ForEachCover([own](Collider& cover) { Physics::IgnoreCollision(*own, cover, true); });
    return;
  }
  restoring_ = !RestoreClear();
}

bool CoverVaultFallback::RestoreClear() {
  Collider* own = myCollider.Get();
  // Without a collider there is nothing to wait for, and true ends the retries.
  if (!own) return true;
  bool done = true;
  ForEachCover([own, &done](Collider& cover) {
    if (!Physics::GetIgnoreCollision(*own, cover)) return;
    if (Overlapping(*own, cover)) {
      done = false;
    } else {
      Physics::IgnoreCollision(*own, cover, false);
    }
  });
  return done;
}

void CoverVaultFallback::LateUpdate() {
  if (restoring_ && !ignoring_) restoring_ = !RestoreClear();
}

}  // namespace lc
