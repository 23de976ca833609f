#pragma once
// Components are the behaviour of scene objects. The engine calls the lifecycle hooks below; a
// class that does not override a per-frame hook is never visited for it (see ComponentType).
#include <cstddef>
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace lc {

class GameObject;
class Transform;
class ComponentType;
class Collider;
struct Collision;

class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const ComponentType& type() const { return *type_; }
  bool awoken() const { return awoken_; }

  template <class T>
  T* GetComponent() const;

  // Called once, when the object is first active (or at creation when it already is).
  virtual void Awake() {}
  // Called once, when the object or component is destroyed, for components whose Awake ran.
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool awoken_ = false;
};

// A component with an `enabled` switch and the per-frame hooks.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Once, before the first Update of an active and enabled behaviour.
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationPause(bool) {}
  // The overlay drawing pass, after the scene and canvases are drawn.
  virtual void OnOverlay() {}

  // Adopts a routine whose first step has already run; it is resumed by the frame until it
  // finishes, is stopped, or this object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 private:
  friend class World;
  bool enabled_ = true;
  bool started_ = false;
  bool listed_ = false;        // in the world's per-frame lists
  std::size_t startSlot_ = 0;  // where the world's start queue took it when it was last listed
};

}  // namespace lc
