#include "game/frontend/scene_route.h"

#include "engine/core/type_builder.h"

namespace lc {

void SceneRoute::Reflect(TypeBuilder<SceneRoute>&) {}

void SceneRoute::Request(std::string_view scene, Purpose purpose) {
  SceneRoute& route = Instance();
  route.scene_ = std::string(scene);
  route.purpose_ = purpose;
}

SceneRoute::Purpose SceneRoute::Take(std::string_view scene) {
  if (!HasInstance()) return Purpose::None;
  SceneRoute& route = Instance();
  const Purpose purpose = route.scene_ == scene ? route.purpose_ : Purpose::None;
  route.scene_.clear();
  route.purpose_ = Purpose::None;
  return purpose;
}

}  // namespace lc
