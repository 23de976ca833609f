#include "game/scenery/scene_motion.h"

#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace lc {

void Rotate::Reflect(TypeBuilder<Rotate>& t) {
  t.Field("angle", &Rotate::angle, "Euler degrees; its own on the first frame");
}

void Rotate::Start() {
  angle = transform().eulerAngles();
}

void Rotate::Update() {
  angle.y += kDegreesPerSecond * Time::deltaTime();
  transform().SetEulerAngles(angle);
}

void CompositePositionRotationObject::Reflect(TypeBuilder<CompositePositionRotationObject>& t) {
  t.Field("positionSource", &CompositePositionRotationObject::positionSource)
      .Field("rotationSource", &CompositePositionRotationObject::rotationSource);
}

void CompositePositionRotationObject::Update() {
  if (const GameObject* p = positionSource.Get())
    transform().SetPosition(p->transform().position());
  if (const GameObject* r = rotationSource.Get())
    transform().SetRotation(r->transform().rotation());
}

void TagCompositePositionRotationObject::Reflect(TypeBuilder<TagCompositePositionRotationObject>&) {
}

void TagCompositePositionRotationObject::Start() {
  World& world = World::Current();
  rotationSource.Set(world.FindWithTag("MainCamera"));
  positionSource.Set(world.FindWithTag("Player"));
}

}  // namespace lc
