#pragma once
// The ring of marks shown with each enemy that displays its targeting meter. The marks fill one
// by one in display order as the meter grows (100 / n points each, whole numbers), the mark next
// to fill is white and the ones after it are invisible. With 100 not a multiple of the number
// of marks the last mark fills before the meter is full: with three, all are filled from 99.
//
// Put it on the ring's object below the enemy; it reads the meter of the AIController on its own
// object or the nearest ancestor that has one.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class AIController;
class GameObject;
class SpriteRenderer;

// The colour of mark `index` of `count` for a meter at `progress` (0 to 100).
Vec4 TargetingMarkColor(int index, int count, float progress, const Vec4& filled);

class ProgressBarProgression : public Behaviour {
 public:
  // ---- designer fields
  std::vector<Ref<GameObject>> nodeArray;  // the marks, each with a SpriteRenderer, in order
  Ref<GameObject> baseCircle;              // its sprite's colour is the colour of a filled mark
  // ---- found on the first frame
  Ref<AIController> myMotor;
  Vec4 baseColor{1, 1, 1, 1};  // from baseCircle; kept as set when it has no sprite

  // Sizes the list of the marks' sprites when the pool makes the copy, not when it first spawns.
  ProgressBarProgression();
  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<ProgressBarProgression>& t);

 private:
  // Each mark's sprite, looked up again only when the mark in its place is another object.
  struct MarkSprite {
    Handle mark;
    Ref<SpriteRenderer> sprite;
  };
  SpriteRenderer* SpriteOf(std::size_t index, const GameObject& mark);
  // Whether each place holds the mark it held when the colours were last painted.
  bool MarksAsPainted() const;
  std::vector<MarkSprite> sprites_;
  int paintedFilled_ = -1;  // filled marks when last painted; -1 until all were painted
  Vec4 paintedBase_{0};
};

}  // namespace lc
