#pragma once
// The level's effect owners on "GameManager" with the shipped templates and their containers,
// in a world with the game's sound bank on the null backend.
#include <string>

#include "engine/anim/anim_components.h"
#include "engine/core/game_object.h"
#include "engine/data/prefab.h"
#include "engine/render/register_render.h"
#include "game/core/gameplay_stats.h"
#include "game/effects/blood_particle_manager.h"
#include "game/effects/bullet_impact_manager.h"
#include "game/effects/footprint_manager.h"
#include "game/effects/gun_particles_manager.h"
#include "game/register_game.h"
#include "game/spawning/pool_manager.h"
#include "tests/game/audio/audio_game_test.h"

namespace lc::test {

class EffectsTest : public AudioGameTest {
 protected:
  void SetUp() override {
    AudioGameTest::SetUp();
    RegisterRenderComponents();
    RegisterAnimComponents();
    RegisterGameComponents();
    for (const char* c :
         {"GunParticleContainer", "BulletImpactContainer", "BloodContainer", "FootprintContainer"})
      world().CreateObject(c);
    GameObject& manager = world().CreateObject("GameManager");
    stats_ = &manager.AddComponent<GameplayStats>();
    particles_ = &manager.AddComponent<GunParticlesManager>();
    particles_->smallParticle = Template("MuzzleFlashSmall");
    particles_->largeParticle = Template("MuzzleFlashLarge");
    particles_->shellParticle = Template("Shell");
    impacts_ = &manager.AddComponent<BulletImpactManager>();
    impacts_->normalImpact = Template("ImpactNormal");
    impacts_->heavyImpact = Template("ImpactHeavy");
    impacts_->massiveImpact = Template("ImpactMassive");
    blood_ = &manager.AddComponent<BloodParticleManager>();
    blood_->bloodParticle = Template("Blood");
    footprints_ = &manager.AddComponent<FootprintManager>();
    footprints_->footprint = Template("Footprint");
    Step();  // the pools are built on the owners' first frame
  }

  static AssetRef<data::Prefab> Template(const std::string& name) {
    AssetRef<data::Prefab> ref;
    ref.name = "Effects/" + name;
    std::string error;
    ref.asset = data::Prefab::Load(
        std::string(LC_SOURCE_DIR) + "/content/prefabs/Effects/" + name + ".json", ref.name, error);
    EXPECT_TRUE(ref) << error;
    return ref;
  }
  static int Free(const PoolManager* pool) {
    return pool ? static_cast<int>(pool->pool.size()) : -1;
  }
  void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

  GameplayStats* stats_ = nullptr;
  GunParticlesManager* particles_ = nullptr;
  BulletImpactManager* impacts_ = nullptr;
  BloodParticleManager* blood_ = nullptr;
  FootprintManager* footprints_ = nullptr;
};

}  // namespace lc::test
