#pragma once
// Voices a character (the player or an enemy): footsteps, hits, jumps and its death, each a 3D
// one-shot at the character's position.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace lc {

struct Hit;

class CharacterSounds final : public Behaviour {
 public:
  void Start() override;
  // Each life is voiced anew: pooled enemies come back by being activated again.
  void OnEnable() override;

  void OnFootstep();
  void OnDead();
  void OnJump();
  void OnHit(const Hit& hit);

  // Plays "event:/" + soundEvent at the character: at once for a delay of 0 or less, else after
  // `delay` seconds of game time, at where the character is then.
  void playSound(std::string_view soundEvent, float delay = 0);

  static void Reflect(TypeBuilder<CharacterSounds>& t);

 private:
  static Routine PlayLater(CharacterSounds* self, std::string soundEvent, float delay);
  void PlayHere(std::string_view soundEvent);

  Ref<GameObject> hero;
  Ref<GameObject> audioListener;
  bool playedDeathSound = false;
};

}  // namespace lc
