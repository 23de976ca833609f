#pragma once
// An off-screen locator: a small HUD marker for one enemy. While the enemy is inside the aiming
// frame the marker shows nothing; outside it the marker sits at half scale just outside the
// frame's edge nearest to the enemy, its arrow turned from the screen's centre toward the enemy
// and tinted with the enemy's rank colour. It goes back to its pool once the enemy dies.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class BoxCollider2D;
class CharacterMotor;
class GameplayZone;
class Image;
class LocatorManager;
class RectTransform;

class Locators : public Behaviour {
 public:
  Ref<GameObject> target;  // the enemy it follows; set by LocatorManager
  // ---- designer fields
  // The child that points at the enemy: drawn pointing right, turned about its centre. Only it
  // turns, so the marker's own square (what the frame's edge pushes out) stays upright.
  Ref<GameObject> arrow;
  // The arrow's tint for each rank, weakest first. An enemy whose rank has no entry here (or
  // that has no rank) keeps the arrow's colour in the template.
  std::vector<Vec4> rankColors;

  // Sizes the image lists when the pool makes the copy, not when it first spawns in a match.
  Locators();

  void OnEnable() override;
  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<Locators>& t);

 private:
  // The box of the aiming frame the enemy is tested against.
  const BoxCollider2D* FrameCollider() const;
  void ShowImages(bool show);
  // Tints the arrow for the current target; before Start has found the arrow it does nothing.
  void ApplyRankColor();
  void PointArrow(Vec2 from, Vec2 to);

  Ref<LocatorManager> locatorsManager;
  Ref<CharacterMotor> enemyMotor;
  Ref<GameplayZone> visibleZone;    // the aiming frame
  Ref<BoxCollider2D> zoneCollider;  // its box: the edge the marker is placed on
  std::array<Vec3, 4> locatorVertices{};
  std::vector<Ref<Image>> objectImages;
  std::vector<Image*> foundImages_;  // Start's search, kept for its room
  Ref<RectTransform> rect_;
  Ref<Image> arrowImage_;
  Vec4 templateColor_{1};  // the arrow's colour before any rank tinted it
};

}  // namespace lc
