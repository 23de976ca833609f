#pragma once
// What a gun shows and sounds like: for every shot a muzzle flash sized by the gun's damage, a
// shell and the gun's shot sound ("<Name>Shot"); for a reload the lever's two sounds. The
// flash and the shell come from the level's GunParticlesManager. A gun without a muzzle (`Aim`)
// shows and sounds nothing. `ImpactEffect` names the impact its bullets leave on scenery.
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace lc {

template <class T>
class TypeBuilder;
class Gun;
class GunParticlesManager;
namespace data {
class Prefab;
}

enum class GunParticle;

// The muzzle flash a gun of that damage shows: 1 small, 2 or 3 large, any other value none
// (false).
bool MuzzleFlashFor(float damage, GunParticle& kind);

class GunEffects : public Behaviour {
 public:
  static constexpr float kFlashSeconds = 0.5f;
  static constexpr float kShellSeconds = 1.0f;
  static constexpr float kEjectDelay = 0.1f;
  // Flashes a muzzle can hold at once: a full-automatic burst keeps about five on it.
  static constexpr int kFlashesPerMuzzle = 8;

  // ---- designer setting: one of the BulletImpactManager's three impact templates
  AssetRef<data::Prefab> ImpactEffect;

  // "OnFire": the shot's effects; the sound comes `delay` seconds of game time later.
  void OnFire(const float& delay);
  // "OnReloadStart": "EjectLeaver" after 0.1 s, "RechamberLeaver" after the gun's
  // rechamberDelay more.
  void OnReloadStart();

  // The event the shot plays, without "event:/".
  const std::string& shotEvent();
  // Makes room under the muzzle for the flashes parented to it, so that the first shots of a
  // gun taken out during play do not allocate. The particle manager calls it at level load.
  void ReserveMuzzle();

  void Start() override;

  static void Reflect(TypeBuilder<GunEffects>& t);

 private:
  static Routine PlayLater(GunEffects* self, float delay);
  static Routine ReloadSounds(GunEffects* self);
  void PlayShot();
  void FindReferences();

  Ref<GunParticlesManager> particlesMgn;
  Ref<Gun> gun;
  bool referencesFound_ = false;
  std::string shotEvent_;
  std::string shotEventOf_;  // the gun name shotEvent_ was made from
};

}  // namespace lc
