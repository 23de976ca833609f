#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "tests/engine/render/render_test_world.h"

namespace lc {
namespace {

class ParticleTest : public test::RenderWorldTest {
 protected:
  // An inactive object, so fields are set before it wakes (as a scene file does).
  ParticleSystem& System(int pool, int burst, float rate, float lifetime, bool loop = true) {
    GameObject& go = Make("Particles", {0, 1, 0});
    go.SetActive(false);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.SetMaxParticles(pool);
    ps.burst = burst;
    ps.emissionRate = rate;
    ps.lifetime = lifetime;
    ps.loop = loop;
    go.SetActive(true);
    return ps;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world().Step(1.0f / 60);
  }
};

TEST_F(ParticleTest, BurstAndRateFillThePoolAndLifetimeEmptiesIt) {
  ParticleSystem& ps = System(64, 5, 10, 0.5f, /*loop=*/false);
  EXPECT_TRUE(ps.isPlaying());  // playOnAwake
  Frames(1);
  EXPECT_EQ(ps.particleCount(), 5);
  Frames(60);  // past the one-second cycle: ten more were emitted, the oldest have died
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_GT(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying());
  Frames(31);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());  // a one-shot system ends when its last particle dies
}

TEST_F(ParticleTest, EmissionRateIsKeptAcrossFramesAndCycles) {
  ParticleSystem& ps = System(256, 0, 30, 10);
  ps.duration = 0.5f;
  Frames(120);  // two seconds, four cycles
  EXPECT_NEAR(ps.particleCount(), 60, 1);
}

TEST_F(ParticleTest, AFullPoolDropsNewParticles) {
  ParticleSystem& ps = System(16, 100, 0, 1);
  Frames(1);
  EXPECT_EQ(ps.particleCount(), 16);
  ps.Emit(5);
  EXPECT_EQ(ps.particleCount(), 16);
}

// What a pooled muzzle flash does when it is shown again: Stop, then Play, in one frame.
TEST_F(ParticleTest, StopThenPlayGivesOneBurst) {
  ParticleSystem& ps = System(64, 8, 0, 0.2f);
  Frames(1);
  Frames(20);  // the first burst is gone
  ASSERT_EQ(ps.particleCount(), 0);
  ps.Stop();
  ps.Play();
  Frames(1);
  EXPECT_EQ(ps.particleCount(), 8);

  ps.Stop();  // flying particles live on, but no more are made
  EXPECT_FALSE(ps.isPlaying());
  Frames(1);
  EXPECT_EQ(ps.particleCount(), 8);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Restart();
  Frames(1);
  EXPECT_EQ(ps.particleCount(), 8);
}

TEST_F(ParticleTest, ParticlesMoveInScaledTimeAndFall) {
  ParticleSystem& ps = System(4, 1, 0, 10);
  ps.speed = 2;
  ps.spread = 0;  // straight along the object's +Z
  ps.gravity = 1;
  Frames(1);
  Frames(30);
  const Particle p = ps.particles()[0];
  EXPECT_NEAR(p.position.z, 1.0f, 0.05f);
  EXPECT_LT(p.velocity.y, -4.5f);  // half a second of gravity
  world().SetTimeScale(0);         // paused: frozen
  Frames(10);
  EXPECT_EQ(ps.particles()[0].position, p.position);
  EXPECT_EQ(ps.particles()[0].age, p.age);
}

TEST_F(ParticleTest, RandomnessIsRepeatableAndLeavesTheGamesGeneratorAlone) {
  auto run = [&] {
    ParticleSystem& ps = System(32, 20, 0, 5);
    ps.spread = 180;
    Frames(10);
    std::vector<Vec3> out;
    for (int i = 0; i < ps.particleCount(); ++i) out.push_back(ps.particles()[i].position);
    world().Destroy(ps.gameObject());
    Frames(1);
    return out;
  };
  Random::InitState(7);
  const auto draws = Random::Draws();
  const auto first = run();
  TearDown();
  SetUp();
  EXPECT_EQ(run(), first);
  EXPECT_EQ(Random::Draws(), draws);
}

// The box is the tight one around the particles (grown by half their size), in world space
// whether they fly in the world or with their object.
TEST_F(ParticleTest, BoundsHoldEveryParticleInTheWorld) {
  for (const bool inWorld : {true, false}) {
    SCOPED_TRACE(inWorld ? "in the world" : "with the object");
    ParticleSystem& ps = System(64, 20, 30, 2);
    ps.simulateInWorldSpace = inWorld;
    ps.speed = 3;
    ps.spread = 180;
    ps.gameObject().transform().SetEulerAngles({0, 90, 0});
    Frames(30);
    ASSERT_GT(ps.particleCount(), 1);
    const Mat4 m = inWorld ? Mat4(1) : ps.transform().localToWorldMatrix();
    const Vec3 first(m * Vec4(ps.particles()[0].position, 1));
    BoundingBox tight{first, first};
    for (int i = 0; i < ps.particleCount(); ++i)
      tight.Encapsulate(Vec3(m * Vec4(ps.particles()[i].position, 1)));
    tight.Expand(0.5f * std::max(ps.size, ps.endSize));
    const BoundingBox b = ps.worldBounds();
    for (int a = 0; a < 3; ++a) {
      EXPECT_FLOAT_EQ(b.min[a], tight.min[a]) << "axis " << a;
      EXPECT_FLOAT_EQ(b.max[a], tight.max[a]) << "axis " << a;
    }
  }
}

}  // namespace
}  // namespace lc
