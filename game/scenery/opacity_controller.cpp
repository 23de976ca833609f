#include "game/scenery/opacity_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/project_settings.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace lc {

void OpacityController::Reflect(TypeBuilder<OpacityController>& t) {
  t.Field("transparentVariant", &OpacityController::transparentVariant,
          "material shown while the object hides a character")
      .Field("lastRequestTime", &OpacityController::lastRequestTime, "game seconds")
      .Field("transparent", &OpacityController::transparent)
      .Field("red", &OpacityController::red)
      .Field("green", &OpacityController::green)
      .Field("blue", &OpacityController::blue)
      .Field("originalLayerIndex", &OpacityController::originalLayerIndex, "set on the first frame")
      .Field("transparentLayerIndex", &OpacityController::transparentLayerIndex,
             "set on the first frame");
  t.Method("MakeTransparent", &OpacityController::MakeTransparent)
      .Method("MakeOpaque", &OpacityController::MakeOpaque);
}

void OpacityController::Start() {
  if (ready_) return;
  ready_ = true;
  std::vector<MeshRenderer*> found;
  gameObject().GetComponentsInChildren(found, true);
  renderers.clear();
  for (MeshRenderer* r : found) renderers.emplace_back(r);
  if (!found.empty()) opaqueVariant = found.front()->material;
  transparent = false;
  originalLayerIndex = gameObject().layer();
  // A project without the layer keeps the object on its own.
  const int seeThrough = ProjectSettings::Current().NameToLayer("EnvironmentTransparent");
  transparentLayerIndex = seeThrough >= 0 ? seeThrough : originalLayerIndex;
}

void OpacityController::MakeTransparent() {
  Start();
  lastRequestTime = static_cast<float>(Time::time());
  if (transparent) return;
  for (const Ref<MeshRenderer>& r : renderers)
    if (MeshRenderer* renderer = r.Get()) renderer->material = transparentVariant;
  gameObject().SetLayer(transparentLayerIndex);
  CheckUpChangeLayer(transparentLayerIndex);
  transparent = true;
}

void OpacityController::MakeOpaque() {
  Start();
  for (const Ref<MeshRenderer>& r : renderers)
    if (MeshRenderer* renderer = r.Get()) renderer->material = opaqueVariant;
  gameObject().SetLayer(originalLayerIndex);
  CheckUpChangeLayer(originalLayerIndex);
  transparent = false;
}

void OpacityController::CheckUpChangeLayer(int layer) {
  if (GetComponent<Collider>()) return;
  if (Transform* parent = transform().parent()) parent->gameObject().SetLayer(layer);
}

void OpacityController::Update() {
  if (transparent && Time::time() - lastRequestTime > kHoldSeconds) MakeOpaque();
}

}  // namespace lc
