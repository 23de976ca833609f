#pragma once
// A weapon: its fire mode, its clip and its reload. The firing itself (rate, recoil, shots and
// projectiles) is added on top of this by the gun's own after-update step; the motor only asks
// for a shot (Fire), says whether one is allowed (Allow) and starts reloads ("OnReloadStart").
#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;

enum class WeaponFireMode : int { OnlySemi = 0, OnlyAuto = 1, SelectFire = 2, Charge = 3 };
enum class WeaponCurrentFireMode : int { SemiAutomatic = 0, FullAutomatic = 1, Charge = 2 };

template <>
struct EnumNames<WeaponFireMode> {
  static constexpr std::array<std::string_view, 4> names{"OnlySemi", "OnlyAuto", "SelectFire",
                                                         "Charge"};
};
template <>
struct EnumNames<WeaponCurrentFireMode> {
  static constexpr std::array<std::string_view, 3> names{"SemiAutomatic", "FullAutomatic",
                                                         "Charge"};
};

// The mode a gun starts in: select-fire guns start semi-automatic.
WeaponCurrentFireMode InitialFireMode(WeaponFireMode mode);

class Gun : public Behaviour {
 public:
  // ---- designer fields
  std::string Name;
  int ClipSize = 10;        // shots per clip, >= 0
  int Clip = 10;            // shots left
  float ReloadTime = 1.5f;  // seconds of game time from "OnReloadStart" to a full clip
  WeaponFireMode fireMode = WeaponFireMode::OnlySemi;
  WeaponCurrentFireMode currentFireMode = WeaponCurrentFireMode::SemiAutomatic;
  bool canCombo = true;  // kills with it in semi-automatic fire build the combo
  // The screen zone this weapon aims in (the object of the HUD's zone; set by the motor from the
  // weapon type: "Aiming" for pistols, "Far Zone" for rifles).
  Ref<GameObject> zone;

  WeaponCurrentFireMode GetCurrentFireMode() const { return currentFireMode; }
  void Reload() { Clip = ClipSize; }
  bool IsClipEmpty() const { return Clip < 1; }
  bool IsReloading() const { return reloading_; }

  // A shot is wanted this frame / shots are allowed now (the motor renews both every frame).
  void Fire() { fireRequested_ = true; }
  void Allow(bool allowed) { allowed_ = allowed; }
  bool IsFireRequested() const { return fireRequested_; }
  bool IsAllowed() const { return allowed_; }
  void ClearFireRequest() { fireRequested_ = false; }

  void Start() override;
  // A gun put away stops its reload; the clip stays as it was.
  void OnDisable() override;
  void OnReloadStart();

  static void Reflect(TypeBuilder<Gun>& t);

 private:
  static Routine ReloadRoutine(Gun* self, float seconds);
  bool reloading_ = false;
  RoutineId reloadRoutine_;
  bool fireRequested_ = false;
  bool allowed_ = false;
};

}  // namespace lc
