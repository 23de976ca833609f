#pragma once
// Small scene decorations: an object that spins about the vertical axis, and objects that copy
// the position of one object and the rotation of another every frame.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;

// Turns about the vertical axis at 100 degrees per second of game time, from where it starts.
class Rotate final : public Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 100;
  Vec3 angle{0};  // Euler degrees

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<Rotate>& t);
};

// Stands where `positionSource` is, turned as `rotationSource` is (each may be absent).
class CompositePositionRotationObject : public Behaviour {
 public:
  Ref<GameObject> positionSource;
  Ref<GameObject> rotationSource;

  void Update() override;

  static void Reflect(TypeBuilder<CompositePositionRotationObject>& t);
};

// The same, with the sources found on the first frame: it stands at the object tagged "Player"
// and faces the way the one tagged "MainCamera" faces.
class TagCompositePositionRotationObject final : public CompositePositionRotationObject {
 public:
  void Start() override;

  static void Reflect(TypeBuilder<TagCompositePositionRotationObject>& t);
};

}  // namespace lc
