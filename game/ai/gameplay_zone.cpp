/*
 * Answers whether a screen pixel falls inside a zone's 2D box. isInside() asks collider() for the
 * box, which prefers the stored reference and otherwise searches the object and its ancestors.
 */
#include "game/ai/gameplay_zone.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/box_collider_2d.h"

namespace lc {

bool InsideColliderBounds(const BoxCollider2D* collider, Vec2 pixel) {
  return collider && collider->bounds().Contains(pixel);
}

BoxCollider2D* FindZoneCollider(const GameObject& object) {
  return object.GetComponentInParent<BoxCollider2D>();
}

void GameplayZone::Reflect(TypeBuilder<GameplayZone>& t) {
  t.Field("zoneCollider", &GameplayZone::zoneCollider,
          "2D collider; empty: the one on this object or its nearest ancestor");
}

void GameplayZone::Start() {
  // A collider set by the scene is kept. When the search finds none, the reference stays empty and
  // collider() searches again on each call.
  if (!zoneCollider) zoneCollider.Set(FindZoneCollider(gameObject()));
}

const BoxCollider2D* GameplayZone::collider() const {
  // A zone asked before its first frame still answers.
  return zoneCollider ? zoneCollider.Get() : FindZoneCollider(gameObject());
}

bool GameplayZone::isInside(Vec2 pixel) const {
  return InsideColliderBounds(collider(), pixel);
}

}  // namespace lc
