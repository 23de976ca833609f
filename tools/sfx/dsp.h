#pragma once
// The few signal-processing pieces the sound tool builds its sounds from: seeded noise,
// oscillators with pitch sweeps, filters (static biquads, a state-variable filter whose cutoff
// may move every sample, modal resonators for metal), envelopes and mixing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lc::sfx {

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;

using Signal = std::vector<float>;

std::size_t Frames(float seconds);
Signal Silence(float seconds);

// White noise in [-1, 1] from a fixed seed: the same sounds on every run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float White();
  float Uniform(float lo, float hi);  // for small variations between takes

 private:
  std::uint32_t state_;
};

// An exponential approach from `from` to `to` with time constant `tau` seconds.
float Sweep(float from, float to, float tau, float t);
float Decay(float t, float tau);
// Linear attack over `attack` seconds, then exponential decay.
float AttackDecay(float t, float attack, float tau);

// A sine whose frequency follows `hz(t)`, shaped by `env(t)`.
Signal Oscillate(float seconds, const std::function<float(float)>& hz,
                 const std::function<float(float)>& env, float phase = 0);
// Band-limited (polyBLEP) sawtooth and square waves.
Signal Saw(float seconds, const std::function<float(float)>& hz,
           const std::function<float(float)>& env);
Signal Square(float seconds, const std::function<float(float)>& hz,
              const std::function<float(float)>& env);
// A kick or thud: a sine swept from f0 down to f1, decaying.
Signal Thump(float f0, float f1, float sweepTau, float decayTau, float seconds);
// Noise shaped by an attack and a decay.
Signal Burst(Noise& noise, float seconds, float attack, float decayTau);

class Biquad {
 public:
  static Biquad LowPass(float hz, float q = 0.7071f);
  static Biquad HighPass(float hz, float q = 0.7071f);
  static Biquad BandPass(float hz, float q);
  float Process(float x);
  void Run(Signal& s);

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

Signal LowPass(Signal s, float hz, float q = 0.7071f);
Signal HighPass(Signal s, float hz, float q = 0.7071f);
Signal BandPass(Signal s, float hz, float q);

// State-variable filter (trapezoidal), stable when its cutoff moves every sample.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out Process(float x, float hz, float q);

 private:
  float ic1_ = 0, ic2_ = 0;
};
enum class SvfMode { Low, Band, High };
Signal Filter(const Signal& s, SvfMode mode, const std::function<float(float)>& hz, float q);

// Rings `excite` through resonant modes (frequency, decay time, gain): struck metal and wood.
struct Mode {
  float hz, tau, gain;
};
Signal Resonate(const Signal& excite, const std::vector<Mode>& modes, float seconds);

// Adds `src` × gain into `dst` from `at` seconds on (growing `dst` when needed).
void Mix(Signal& dst, const Signal& src, float at, float gain = 1);
// The same for a loop of fixed length: what runs past the end comes in again at the start.
void MixWrapped(Signal& dst, const Signal& src, double at, float gain = 1);
void Scale(Signal& s, const std::function<float(float)>& gain);
void SoftClip(Signal& s, float drive);
void FadeOut(Signal& s, float seconds);
void Normalize(Signal& s, float peakDb);

float PeakDb(const Signal& s);
float RmsDb(const Signal& s);

}  // namespace lc::sfx
