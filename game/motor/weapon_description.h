#pragma once
// One entry of a character's weapon list: the weapon's object (carrying a Gun), where it hangs
// while not in hand, and its kind.
#include <array>
#include <string_view>

#include "engine/core/field_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace lc {

enum class WeaponType : int { Pistol = 0, Rifle = 1 };

template <>
struct EnumNames<WeaponType> {
  static constexpr std::array<std::string_view, 2> names{"Pistol", "Rifle"};
};

struct WeaponDescription {
  Ref<GameObject> Item;     // active while in hand
  Ref<GameObject> Holster;  // active while the weapon is put away
  WeaponType Type = WeaponType::Pistol;

  static void Fields(RecordFields<WeaponDescription>& f) {
    f.Field("Item", &WeaponDescription::Item)
        .Field("Holster", &WeaponDescription::Holster)
        .Field("Type", &WeaponDescription::Type);
  }
};

}  // namespace lc
