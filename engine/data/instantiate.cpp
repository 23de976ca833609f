/*
 * Copies a prefab or a live object by building it from a JSON description. A live object is
 * described as JSON first, so both take the same path: build switched off, parent, place, then
 * Finish links the references and wakes the copy. A null result means the error has been logged.
 */
#include "engine/data/instantiate.h"

#include "engine/core/log.h"
#include "engine/data/object_builder.h"

namespace lc::data {
namespace {

GameObject* Build(const nlohmann::json& description, const std::string& file, Transform* parent,
                  const Vec3* position, const Quat* rotation) {
  World& world = World::Current();
  Scene* scene = parent ? parent->gameObject().scene() : world.activeScene();
  if (!scene) scene = &world.persistentScene();
  ObjectBuilder builder(world, *scene, file);
  // Built without the parent: the builder switches off only roots, so under an active parent
  // components could wake before their fields are set.
  GameObject* go = builder.Build(description, nullptr);
  if (go) {
    if (parent) go->transform().SetParent(parent, false);
    if (position) go->transform().SetPosition(*position);
    if (rotation) go->transform().SetRotation(*rotation);
  }
  // Finish comes last because it wakes the tree, and Awake should find the final parent and place.
  if (!go || !builder.Finish()) {
    log::Error("{}", builder.error());
    return nullptr;
  }
  return go;
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return Build(prefab.root(), prefab.file(), parent, nullptr, nullptr);
}

GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  return Build(prefab.root(), prefab.file(), parent, &position, &rotation);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return Build(DescribeObject(original), "copy of " + original.Path(), parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  return Build(DescribeObject(original), "copy of " + original.Path(), parent, &position,
               &rotation);
}

}  // namespace lc::data
