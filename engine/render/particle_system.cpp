/*
 * Simulates a fixed pool in which the first `count_` entries are the live particles. Play and Stop
 * only set flags; Simulate does the work, first ageing and moving what already flies, then
 * emitting, then refitting the world box. Because emission comes second, new particles start at
 * age 0 and first move on the next step. Emission is counted in fractions of a particle, so the
 * rate holds at any frame length.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace lc {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  // Buttons and scripts may start and stop effects.
  t.Method("Play", &ParticleSystem::Play);
  t.Method("Stop", &ParticleSystem::Stop);
  t.Method("Clear", &ParticleSystem::Clear);
  t.Method("Restart", &ParticleSystem::Restart);
  t.Property("maxParticles", &ParticleSystem::maxParticles, &ParticleSystem::SetMaxParticles,
             "pool size, >= 0");
  t.Field("emissionRate", &ParticleSystem::emissionRate, "particles per second");
  t.Field("burst", &ParticleSystem::burst, "particles at the start of each cycle");
  t.Field("duration", &ParticleSystem::duration, "seconds of one cycle, > 0");
  t.Field("loop", &ParticleSystem::loop);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("lifetime", &ParticleSystem::lifetime, "seconds, > 0");
  t.Field("speed", &ParticleSystem::speed, "world units per second");
  t.Field("spread", &ParticleSystem::spread, "cone half-angle, degrees 0..180");
  t.Field("size", &ParticleSystem::size, "world units at birth");
  t.Field("endSize", &ParticleSystem::endSize, "world units at the end of life");
  t.Field("color", &ParticleSystem::color, "RGBA at birth");
  t.Field("endColor", &ParticleSystem::endColor, "RGBA at the end of life");
  t.Field("gravity", &ParticleSystem::gravity, "multiplier of 9.81 m/s² downwards");
  t.Field("simulateInWorldSpace", &ParticleSystem::simulateInWorldSpace,
          "false: particles move with the object");
  t.Field("additive", &ParticleSystem::additive, "particles add light");
  t.Field("texture", &ParticleSystem::texture, "image name; empty: a soft round spot");
}

void ParticleSystem::SetMaxParticles(int n) {
  maxParticles_ = std::max(n, 0);
  count_ = 0;
  pool_.assign(static_cast<std::size_t>(maxParticles_), Particle{});
}

// Builds the pool unless SetMaxParticles already made one of the right size. The seed's lowest bit
// is forced on because a xorshift generator that starts at zero stays there.
void ParticleSystem::Awake() {
  if (pool_.size() != static_cast<std::size_t>(maxParticles_)) SetMaxParticles(maxParticles_);
  // A stable seed per system: the same scene gives the same particles.
  rng_ = static_cast<std::uint32_t>(serial() * 2654435761u) | 1u;
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
  playing_ = emitting_ = true;
  burstPending_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
}

void ParticleSystem::Stop() {
  playing_ = emitting_ = false;
  burstPending_ = false;
}

void ParticleSystem::Clear() {
  count_ = 0;
}

float ParticleSystem::Random01() {
  // xorshift32: cheap, and private to this system.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
  return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitOne() {
  // A dropped particle is not made up for later: Simulate has already taken it off the debt.
  if (count_ >= static_cast<int>(pool_.size())) return;
  // A direction in the cone around +Z, uniform over the cap's area.
  const float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  // An even spread of z gives equal areas on a sphere. Spread 0 leaves z at 1, straight ahead; 180
  // lets it range down to -1, every direction.
  const float z = 1 - Random01() * (1 - cosMax);
  // The clamp keeps rounding from handing sqrt a negative number.
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  const float a = glm::two_pi<float>() * Random01();
  Vec3 dir{r * std::cos(a), r * std::sin(a), z};
  Particle& p = pool_[static_cast<std::size_t>(count_++)];
  p.age = 0;
  // In world space the object's pose counts only at launch, so later turns don't bend the flight.
  // Otherwise the particle stays in local coordinates and follows the object.
  if (simulateInWorldSpace) {
    const Transform& t = transform();
    p.position = t.position();
    dir = t.rotation() * dir;
  } else {
    p.position = Vec3(0);
  }
  p.velocity = dir * speed;
}

void ParticleSystem::Emit(int n) {
  for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move; the dead are replaced by the last alive one (order does not show).
  const Vec3 fall{0, -9.81f * gravity * dt, 0};
  for (int i = 0; i < count_;) {
    Particle& p = pool_[static_cast<std::size_t>(i)];
    p.age += dt;
    if (p.age >= lifetime) {
      p = pool_[static_cast<std::size_t>(--count_)];
      // `i` stays put, because the particle just moved into this slot has not been aged yet.
      continue;
    }
    p.velocity += fall;
    p.position += p.velocity * dt;
    ++i;
  }
  if (emitting_) {
    if (burstPending_) {
      Emit(burst);
      burstPending_ = false;
    }
    const float cycle = std::max(duration, 1e-3f);
    // Only the part of the step inside this cycle counts here. At rate 10 and duration 1, a step
    // of 0.3 from 0.9 adds 1 particle now; the time wraps to 0.2 and the 2 particles owed for it
    // wait for the next step.
    const float step = std::min(dt, cycle - cycleTime_);
    emitDebt_ += emissionRate * step;
    const int n = static_cast<int>(emitDebt_);
    // The fraction carries over: rate 10 with steps of 0.016 adds 0.16 each time, so the first
    // particle comes on the seventh.
    emitDebt_ -= float(n);
    Emit(n);
    cycleTime_ += dt;
    if (cycleTime_ >= cycle) {
      if (loop) {
        cycleTime_ = std::fmod(cycleTime_, cycle);
        burstPending_ = true;
        emitDebt_ += emissionRate * cycleTime_;
      } else {
        emitting_ = false;
      }
    }
  }
  // After a cycle that does not loop, the system counts as playing until its last particle is
  // gone.
  if (playing_ && !emitting_ && count_ == 0) playing_ = false;

  if (count_ == 0) {
    bounds_ = BoundingBox::FromCenterExtents(transform().position(), Vec3(0));
    return;
  }
  if (simulateInWorldSpace) {
    // Every flying particle is boxed every frame: world positions need no product (one with
    // the identity could only have turned a -0 into a +0).
    bounds_ = {pool_[0].position, pool_[0].position};
    for (int i = 1; i < count_; ++i)
      bounds_.Encapsulate(pool_[static_cast<std::size_t>(i)].position);
  } else {
    const Mat4& m = transform().localToWorldMatrix();
    bounds_ = {Vec3(m * Vec4(pool_[0].position, 1)), Vec3(m * Vec4(pool_[0].position, 1))};
    for (int i = 1; i < count_; ++i)
      bounds_.Encapsulate(Vec3(m * Vec4(pool_[static_cast<std::size_t>(i)].position, 1)));
  }
  bounds_.Expand(0.5f * std::max(size, endSize));
}

// The box dates from the last Simulate; Clear or Emit alone does not change it.
BoundingBox ParticleSystem::worldBounds() const {
  return bounds_;
}

}  // namespace lc
