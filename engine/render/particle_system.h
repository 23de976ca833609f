#pragma once
// Simple particles: camera-facing squares that fly out of the object along its +Z within a
// cone, fall with gravity, and fade from `color` to `endColor` over their lifetime. Each system
// has a fixed pool of `maxParticles`, made when it wakes; when the pool is full, new particles
// are dropped. Particles move in scaled game time (slow motion slows them, a pause freezes
// them) and draw their randomness from their own generator, so they never disturb the game's.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace lc {

struct Particle {
  Vec3 position;  // world space, or local with simulateInWorldSpace false
  Vec3 velocity;
  float age = 0;
};

class ParticleSystem final : public Renderer {
 public:
  ParticleSystem() : Renderer(RendererKind::Particles) {}
  static void Reflect(TypeBuilder<ParticleSystem>& t);

  float emissionRate = 10;    // particles per second while emitting
  int burst = 0;              // particles at the start of every cycle
  float duration = 1;         // seconds of one emission cycle
  bool loop = true;           // cycles repeat until Stop
  bool playOnAwake = true;    // plays when its object becomes active
  float lifetime = 1;         // seconds
  float speed = 1;            // world units per second at emission
  float spread = 25;          // half-angle of the emission cone, degrees; 180: all directions
  float size = 0.2f;          // world units at birth
  float endSize = 0.2f;       // at the end of life
  Vec4 color{1, 1, 1, 1};     // at birth
  Vec4 endColor{1, 1, 1, 0};  // at the end of life
  float gravity = 0;          // multiplier of 9.81 m/s² downwards
  bool simulateInWorldSpace = true;
  bool additive = false;  // glows (adds light) instead of covering
  std::string texture;    // image name; empty: a soft round spot

  // The pool size. Setting it makes a new pool (and drops flying particles): do it when the
  // level is built, not during play.
  int maxParticles() const { return maxParticles_; }
  void SetMaxParticles(int count);

  // Starts a new cycle (with its burst) on the next step; already flying particles stay.
  void Play();
  // Stops emitting; flying particles live out their lifetime.
  void Stop();
  // Removes every particle.
  void Clear();
  void Restart() {
    Clear();
    Play();
  }
  // Emits `count` particles now (as many as the pool has room for).
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Particles are still flying.
  bool IsAlive() const { return count_ > 0; }
  int particleCount() const { return count_; }
  const Particle* particles() const { return pool_.data(); }
  // Advances by `dt` scaled seconds (Update does it every frame).
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  BoundingBox worldBounds() const override;

 private:
  float Random01();
  void EmitOne();
  int maxParticles_ = 64;
  std::vector<Particle> pool_;
  int count_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool burstPending_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  std::uint32_t rng_ = 0;
  BoundingBox bounds_;
};

}  // namespace lc
