#pragma once
// Copies of prefabs and of live objects. The copy is complete (fields set, references inside it
// pointing into the copy) before its components wake.
#include "engine/core/world.h"
#include "engine/data/prefab.h"

namespace lc::data {

// Null when the description is bad; the error is logged with the prefab's file.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

}  // namespace lc::data
