#pragma once
// On every character, player and enemies alike. The motor's ground probe calls IgnoreCover(true)
// while the character stands on an object of the layer "CoverObject" and IgnoreCover(false) once
// it stands on other ground, so a character that ended up on top of cover drops off it instead
// of standing there.
//
// The cover switched: every collider of the level's CoverList (on the object named "Cover") and
// every solid collider on the layer "CoverObject" below that object. The list holds what is
// tagged "Cover", which in a level may be the shelter zones (triggers) in front of an obstacle
// rather than the obstacle the character stands on.
//
// Collisions come back only with what the character has left: contact restored with an obstacle
// the capsule is still half inside would throw the character back on top (or out sideways), so
// those pairs stay off until it is clear of them, checked after every frame's update meanwhile.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/motor/motor_hooks.h"

namespace lc {

template <class T>
class TypeBuilder;
class Collider;
class CoverList;

class CoverVaultFallback final : public Behaviour, public MotorVaultFallback {
 public:
  // Found on the first frame when not set.
  Ref<CoverList> covers;     // of the object named "Cover"
  Ref<Collider> myCollider;  // the character's own

  // true: no contact between the character and any cover; false: contact back with every cover
  // the character does not overlap, and with the rest as soon as it leaves them.
  void IgnoreCover(bool state) override;
  bool IsIgnoring() const { return ignoring_; }
  // Some collisions still wait for the character to step clear.
  bool IsRestoring() const { return restoring_; }

  void Start() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<CoverVaultFallback>& t);

 private:
  void FindReferences();
  // Restores every pair the character is clear of; true when none is left waiting.
  bool RestoreClear();
  template <class Fn>
  void ForEachCover(Fn&& fn) const;

  int coverObjectLayer_ = -1;
  bool ignoring_ = false;
  bool restoring_ = false;
};

}  // namespace lc
