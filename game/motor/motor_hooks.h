#pragma once
// What the character motor and its health ask of components that other subsystems provide: the
// movement pad, the vault fallback, the spawner, the armour icons, the enemies-left counter, the
// enemy AI and the match end. Each of those implements the interface here next to its Behaviour
// base; the motor finds it by type and skips the work while it is absent, so the motor needs no
// change when they arrive.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/motor/character_movement.h"

namespace lc {

// The player's movement pad.
class MotorMovementPad {
 public:
  virtual ~MotorMovementPad() = default;
  // Drops the pad's current input (the motor calls it while it aligns the player with a cover).
  virtual void ResetAnalog() = 0;
};

// On every character: switches collisions with all cover colliders off while the character
// stands on a cover object, so one that vaulted onto it falls through.
class MotorVaultFallback {
 public:
  virtual ~MotorVaultFallback() = default;
  virtual void IgnoreCover(bool state) = 0;
};

// The enemy spawner on the object named "GameManager".
class MotorSpawner {
 public:
  virtual ~MotorSpawner() = default;
  // Takes a dead enemy back into the pool of its rank.
  virtual void Collect(GameObject& enemy) = 0;
  // One more enemy killed in this match.
  virtual void CountKill() = 0;
};

// The armour icons over an enemy.
class MotorArmorIcons {
 public:
  virtual ~MotorArmorIcons() = default;
  virtual void HideIcons() = 0;
};

// The HUD counter of enemies left in a kill-all match.
class MotorEnemiesLeft {
 public:
  virtual ~MotorEnemiesLeft() = default;
  virtual void Decrease() = 0;
};

// The enemy AI on the same object: its walking input and its stop.
class MotorAIDriver {
 public:
  virtual ~MotorAIDriver() = default;
  virtual CharacterMovement AgentMovement() const = 0;
  virtual void Stop() = 0;
};

// The match end on the player's character.
class MotorMatchEnd {
 public:
  virtual ~MotorMatchEnd() = default;
  virtual void RecordKiller(GameObject* attacker) = 0;
};

// A weak reference to a component that implements interface I: empty once the component is
// destroyed, like Ref<T>, which only takes engine object types.
template <class I>
class HookRef {
 public:
  void Set(I* hook) {
    hook_ = hook;
    component_.Set(hook ? dynamic_cast<Component*>(hook) : nullptr);
    if (!component_.Get()) hook_ = nullptr;
  }
  void Reset() { Set(nullptr); }
  I* Get() const { return component_.Get() ? hook_ : nullptr; }
  I* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // The first component of `object` (or, with `children`, of its subtree) that implements I.
  void FindOn(const GameObject* object, bool children = false) {
    Reset();
    if (!object) return;
    Set(children ? object->GetComponentInChildren<I>(true) : object->GetComponent<I>());
  }

 private:
  Ref<Component> component_;
  I* hook_ = nullptr;
};

}  // namespace lc
