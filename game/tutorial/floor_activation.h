#pragma once
// One storey of a multi-level scene: when the player walks into its trigger, the storeys above
// are hidden (so the camera sees him), this one is shown, and storeys two or more levels below
// are hidden too; the storey directly below stays as it was. A storey's neighbours are scene
// objects holding their own FloorActivation among their children.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class Collider;
class MeshRenderer;

class FloorActivation : public Behaviour {
 public:
  Ref<GameObject> thisFloor;  // empty or not tagged "Floor": the parent object
  Ref<GameObject> lowerFloor;
  Ref<GameObject> upperFloor;

  void ShowFloor();
  void HideUpperFloors();
  void HideLowerFloors();
  // All of this storey's renderers on or off.
  void SwitchFloor(bool value);
  // Hides every storey above this one, following the upper links.
  void DeactivateUpperFloor();
  // Hides every storey below this one, following the lower links.
  void DeactivateLowerFloor();

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  static void Reflect(TypeBuilder<FloorActivation>& t);

 private:
  void Gather();
  std::vector<Ref<MeshRenderer>> floorRenderers;
  bool gathered_ = false;
};

}  // namespace lc
