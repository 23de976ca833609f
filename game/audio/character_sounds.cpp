/*
 * Turns the motor's messages into 3D one-shots: each handler picks an event name and hands it to
 * playSound, which reaches PlayHere at once or through the PlayLater routine.
 */
#include "game/audio/character_sounds.h"

#include "engine/core/world.h"
#include "game/audio/audio_manager.h"
#include "game/motor/motor_messages.h"

namespace lc {

void CharacterSounds::Reflect(TypeBuilder<CharacterSounds>& t) {
  t.On(kOnFootstep, &CharacterSounds::OnFootstep);
  t.On(kOnDead, &CharacterSounds::OnDead);
  t.On(kOnJump, &CharacterSounds::OnJump);
  t.On(kOnHit, &CharacterSounds::OnHit);
}

void CharacterSounds::Start() {
  World& world = World::Current();
  hero.Set(world.FindWithTag("Player"));
  audioListener.Set(world.FindWithTag("AudioListener"));
}

void CharacterSounds::OnEnable() {
  playedDeathSound = false;
}

void CharacterSounds::OnFootstep() {
  playSound(gameObject().CompareTag("Player") ? "PlayerFootsteps" : "EnemyFootsteps");
}

void CharacterSounds::OnDead() {
  // Further death messages stay silent until OnEnable clears the flag.
  if (playedDeathSound) return;
  playedDeathSound = true;
  playSound("Death");
}

void CharacterSounds::OnJump() {
  playSound("Jump");
}

void CharacterSounds::OnHit(const Hit& hit) {
  // A hit whose target is another object makes no sound here.
  if (hit.Target.Get() == &gameObject()) playSound("Hit");
}

void CharacterSounds::playSound(std::string_view soundEvent, float delay) {
  if (delay <= 0) {
    PlayHere(soundEvent);
    return;
  }
  // The routine runs on after this call returns, so it gets its own copy of the name; the view's
  // characters may be gone by then.
  StartRoutine(PlayLater(this, std::string(soundEvent), delay));
}

Routine CharacterSounds::PlayLater(CharacterSounds* self, std::string soundEvent, float delay) {
  co_await WaitSeconds(delay);
  self->PlayHere(soundEvent);
}

void CharacterSounds::PlayHere(std::string_view soundEvent) {
  AudioManager::Instance().Play3DSound(soundEvent, transform().position());
}

}  // namespace lc
