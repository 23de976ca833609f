#include "game/frontend/game_level_description.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"

namespace lc {

void GameLevelDescription::Reflect(TypeBuilder<GameLevelDescription>& t) {
  t.Field("levelValue", &GameLevelDescription::levelValue, "NULL marks a locked entry");
  t.Field("levelImage", &GameLevelDescription::levelImage);
  t.Field("levelName", &GameLevelDescription::levelName, "display name, not localized");
  t.Field("levelScene", &GameLevelDescription::levelScene);
  t.Field("sceneName", &GameLevelDescription::sceneName, "the scene the loading screen loads");
}

void GalleryItem::Reflect(TypeBuilder<GalleryItem>& t) {
  t.Field("locked", &GalleryItem::locked);
  t.Field("picture", &GalleryItem::picture, "shown when unlocked");
  t.Field("cover", &GalleryItem::cover, "shown when locked");
}

void GalleryItem::Awake() {
  if (GameObject* p = picture.Get()) p->SetActive(!locked);
  if (GameObject* c = cover.Get()) c->SetActive(locked);
}

}  // namespace lc
