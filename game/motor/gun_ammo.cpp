/*
 * Shows the loaded rounds of the player's gun in a Text. Start looks up the label and the motor
 * once; LateUpdate then reads the gun's clip each frame and rewrites the text only when the number
 * differs from shown_.
 */
#include "game/motor/gun_ammo.h"

#include <array>
#include <charconv>
#include <string_view>

#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/motor/character_motor.h"
#include "game/motor/gun.h"

namespace lc {

void GunAmmo::Reflect(TypeBuilder<GunAmmo>& t) {
  t.Field("counter", &GunAmmo::counter, "Text; empty: the one on this object");
}

void GunAmmo::Start() {
  if (!counter) counter.Set(GetComponent<Text>());
  if (const GameObject* player = World::Current().FindWithTag("Player"))
    player_.Set(player->GetComponent<CharacterMotor>());
}

void GunAmmo::LateUpdate() {
  const CharacterMotor* motor = player_.Get();
  const Gun* gun = motor ? motor->GetGun() : nullptr;
  Text* text = counter.Get();
  // With no gun the last number stays up; shown_ starts at -1, so even a clip of 0 gets its first
  // write.
  if (!gun || !text || gun->Clip == shown_) return;
  shown_ = gun->Clip;
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), shown_).ptr;
  text->SetText(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

}  // namespace lc
