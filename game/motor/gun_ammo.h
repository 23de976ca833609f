#pragma once
// The HUD's "Ammo Counter": shows the clip of the player's gun in hand as a whole number. On the
// counter's object, next to its Text; the player is the object tagged "Player".
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class CharacterMotor;
class Text;

class GunAmmo : public Behaviour {
 public:
  Ref<Text> counter;  // empty: the Text on this object

  void Start() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<GunAmmo>& t);

 private:
  Ref<CharacterMotor> player_;
  int shown_ = -1;
};

}  // namespace lc
