#pragma once
// One selectable level entry of the match-setup panel (an object of the menu scene). An entry
// whose levelValue is NULL is locked: it can be chosen and stored, not played.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"
#include "game/core/game_levels.h"
#include "game/core/scene_reference.h"

namespace lc {

template <class T>
class TypeBuilder;

class GameLevelDescription : public Behaviour {
 public:
  GameLevels levelValue = GameLevels::NULL_LEVEL;
  AssetRef<Sprite> levelImage;
  std::string levelName;  // shown as it stands, in every language
  SceneReference levelScene;
  std::string sceneName;  // what the loading screen loads

  bool locked() const { return levelValue == GameLevels::NULL_LEVEL; }

  static void Reflect(TypeBuilder<GameLevelDescription>& t);
};

// A picture of the extras panel's gallery. A locked one shows its cover instead of its picture.
class GalleryItem : public Behaviour {
 public:
  bool locked = false;
  Ref<GameObject> picture;  // shown when unlocked
  Ref<GameObject> cover;    // shown when locked

  void Awake() override;

  static void Reflect(TypeBuilder<GalleryItem>& t);
};

}  // namespace lc
