#include "game/tutorial/floor_activation.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace lc {
namespace {

// Storey links are followed at most this far: a chain that loops back on itself (a scene
// error) must not hang the game.
constexpr int kMaxStoreys = 64;

FloorActivation* StoreyOf(const Ref<GameObject>& floor) {
  GameObject* go = floor.Get();
  return go ? go->GetComponentInChildren<FloorActivation>(true) : nullptr;
}

}  // namespace

void FloorActivation::Reflect(TypeBuilder<FloorActivation>& t) {
  t.Field("thisFloor", &FloorActivation::thisFloor, "empty: the parent object");
  t.Field("lowerFloor", &FloorActivation::lowerFloor, "the storey below, or none");
  t.Field("upperFloor", &FloorActivation::upperFloor, "the storey above, or none");
  t.Method("ShowFloor", &FloorActivation::ShowFloor);
  t.Method("HideUpperFloors", &FloorActivation::HideUpperFloors);
  t.Method("HideLowerFloors", &FloorActivation::HideLowerFloors);
  t.Method("SwitchFloor", &FloorActivation::SwitchFloor);
  t.Method("DeactivateUpperFloor", &FloorActivation::DeactivateUpperFloor);
  t.Method("DeactivateLowerFloor", &FloorActivation::DeactivateLowerFloor);
}

void FloorActivation::Start() {
  Gather();
}

// A neighbour may be switched before its own first frame.
void FloorActivation::Gather() {
  if (gathered_) return;
  gathered_ = true;
  if (!thisFloor || !thisFloor->CompareTag("Floor")) {
    const Transform* parent = transform().parent();
    thisFloor = parent ? &parent->gameObject() : &gameObject();
  }
  std::vector<MeshRenderer*> found;
  thisFloor->GetComponentsInChildren(found, true);
  floorRenderers.clear();
  for (MeshRenderer* r : found) floorRenderers.emplace_back(r);
}

void FloorActivation::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  DeactivateUpperFloor();
  SwitchFloor(true);
  if (FloorActivation* below = StoreyOf(lowerFloor)) below->DeactivateLowerFloor();
}

void FloorActivation::ShowFloor() {
  SwitchFloor(true);
}

void FloorActivation::HideUpperFloors() {
  SwitchFloor(false);
  DeactivateUpperFloor();
}

void FloorActivation::HideLowerFloors() {
  SwitchFloor(false);
  DeactivateLowerFloor();
}

void FloorActivation::SwitchFloor(bool value) {
  Gather();
  for (const Ref<MeshRenderer>& r : floorRenderers)
    if (MeshRenderer* renderer = r.Get()) renderer->SetEnabled(value);
}

void FloorActivation::DeactivateUpperFloor() {
  FloorActivation* storey = StoreyOf(upperFloor);
  for (int i = 0; storey && storey != this && i < kMaxStoreys; ++i) {
    storey->SwitchFloor(false);
    storey = StoreyOf(storey->upperFloor);
  }
}

void FloorActivation::DeactivateLowerFloor() {
  FloorActivation* storey = StoreyOf(lowerFloor);
  for (int i = 0; storey && storey != this && i < kMaxStoreys; ++i) {
    storey->SwitchFloor(false);
    storey = StoreyOf(storey->lowerFloor);
  }
}

}  // namespace lc
