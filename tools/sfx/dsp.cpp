/*
 * Builds and shapes float sample buffers for sound synthesis. Generators turn a length in seconds
 * into a Signal, filters and resonators colour it, and the mixing and level helpers combine and
 * scale the results. Callbacks for pitch, envelope, cutoff and gain get the time in seconds from
 * the start of the buffer, as index / kRate. Noise and the filter objects carry state from sample
 * to sample, so the order of calls shapes the result.
 */
#include "tools/sfx/dsp.h"

#include <algorithm>
#include <cmath>

namespace lc::sfx {

// Adding a half before truncation rounds to the nearest frame (2.6 becomes 3); a negative length
// gives 0.
std::size_t Frames(float seconds) {
  return static_cast<std::size_t>(std::max(0.0f, seconds) * kRate + 0.5f);
}

Signal Silence(float seconds) {
  return Signal(Frames(seconds), 0.0f);
}

float Noise::White() {
  // xorshift32
  state_ ^= state_ << 13;
  // A zero state would map to itself and yield -1 on each call, so the state must be nonzero.
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Keeps the top 24 bits, which a float holds exactly: 0 gives -1, the largest value lands just
  // below 1.
  return float(state_ >> 8) / float(1u << 23) - 1.0f;
}

float Noise::Uniform(float lo, float hi) {
  return lo + (hi - lo) * (White() + 1) * 0.5f;
}

// After tau seconds about 37% of the distance is left: from 200 to 50, t = tau gives about 105.
float Sweep(float from, float to, float tau, float t) {
  return to + (from - to) * std::exp(-t / tau);
}

float Decay(float t, float tau) {
  return std::exp(-t / tau);
}

// The linear rise and the exponential fall meet at 1 when t equals attack; a zero attack skips the
// division.
float AttackDecay(float t, float attack, float tau) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

Signal Oscillate(float seconds, const std::function<float(float)>& hz,
                 const std::function<float(float)>& env, float phase) {
  Signal s(Frames(seconds));
  double p = phase;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kRate;
    s[i] = float(std::sin(p)) * env(t);
    // Summing the phase step by step lets hz change without a jump in the wave.
    p += 2.0 * kPi * hz(t) / kRate;
  }
  return s;
}

namespace {
// The correction that takes the aliasing out of a jump of 2 at phase 0 (dt: phase step).
float PolyBlep(double t, double dt) {
  // Just after the wrap: runs from -1 at the jump to 0 one step later.
  if (t < dt) {
    t /= dt;
    return float(t + t - t * t - 1);
  }
  // Just before the wrap: rises from 0 to 1 at the jump.
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return float(t * t + t + t + 1);
  }
  return 0;
}
}  // namespace

Signal Saw(float seconds, const std::function<float(float)>& hz,
           const std::function<float(float)>& env) {
  Signal s(Frames(seconds));
  double phase = 0;  // [0, 1)
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kRate;
    const double dt = hz(t) / kRate;
    // The saw falls at its wrap, so the correction is subtracted: at phase 0 the raw -1 becomes 0,
    // the middle of the jump.
    s[i] = (float(2 * phase - 1) - PolyBlep(phase, dt)) * env(t);
    phase += dt;
    phase -= std::floor(phase);
  }
  return s;
}

Signal Square(float seconds, const std::function<float(float)>& hz,
              const std::function<float(float)>& env) {
  Signal s(Frames(seconds));
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kRate;
    const double dt = hz(t) / kRate;
    // Shifts the falling edge at 0.5 to phase 0, where PolyBlep expects a jump. The rising edge's
    // correction is added, this one subtracted.
    double half = phase + 0.5;
    half -= std::floor(half);
    const float v = (phase < 0.5 ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(half, dt);
    s[i] = v * env(t);
    phase += dt;
    phase -= std::floor(phase);
  }
  return s;
}

Signal Thump(float f0, float f1, float sweepTau, float decayTau, float seconds) {
  return Oscillate(
      seconds, [=](float t) { return Sweep(f0, f1, sweepTau, t); },
      [=](float t) { return AttackDecay(t, 0.0015f, decayTau); });
}

// Takes one noise value per frame, so a burst's length changes what later users of the same
// generator get.
Signal Burst(Noise& noise, float seconds, float attack, float decayTau) {
  Signal s(Frames(seconds));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = noise.White() * AttackDecay(float(i) / kRate, attack, decayTau);
  return s;
}

namespace {
struct Coefficients {
  float w, cosw, alpha;
};
Coefficients Prepare(float hz, float q) {
  // The clamp keeps w between 0 and pi, so sin(w), and with it alpha for a positive q, stays
  // positive.
  const float w = 2 * kPi * std::clamp(hz, 10.0f, 0.49f * kRate) / kRate;
  return {w, std::cos(w), std::sin(w) / (2 * q)};
}
}  // namespace

Biquad Biquad::LowPass(float hz, float q) {
  const Coefficients c = Prepare(hz, q);
  Biquad b;
  const float a0 = 1 + c.alpha;
  // Dividing by a0 here spares Process the division; the gain at 0 Hz comes out as 1.
  b.b0_ = (1 - c.cosw) / 2 / a0;
  b.b1_ = (1 - c.cosw) / a0;
  b.b2_ = b.b0_;
  b.a1_ = -2 * c.cosw / a0;
  b.a2_ = (1 - c.alpha) / a0;
  return b;
}

Biquad Biquad::HighPass(float hz, float q) {
  const Coefficients c = Prepare(hz, q);
  Biquad b;
  const float a0 = 1 + c.alpha;
  b.b0_ = (1 + c.cosw) / 2 / a0;
  // The three b terms sum to zero, which blocks a constant offset.
  b.b1_ = -(1 + c.cosw) / a0;
  b.b2_ = b.b0_;
  b.a1_ = -2 * c.cosw / a0;
  b.a2_ = (1 - c.alpha) / a0;
  return b;
}

Biquad Biquad::BandPass(float hz, float q) {
  const Coefficients c = Prepare(hz, q);
  Biquad b;
  const float a0 = 1 + c.alpha;
  b.b0_ = c.alpha / a0;  // 0 dB at the centre
  b.b1_ = 0;
  b.b2_ = -c.alpha / a0;
  b.a1_ = -2 * c.cosw / a0;
  b.a2_ = (1 - c.alpha) / a0;
  return b;
}

float Biquad::Process(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older values must move first, or both history slots would hold the newest sample.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void Biquad::Run(Signal& s) {
  for (float& x : s) x = Process(x);
}

// Works on its own copy with a new filter, so nothing carries over between calls.
Signal LowPass(Signal s, float hz, float q) {
  Biquad::LowPass(hz, q).Run(s);
  return s;
}
Signal HighPass(Signal s, float hz, float q) {
  Biquad::HighPass(hz, q).Run(s);
  return s;
}
Signal BandPass(Signal s, float hz, float q) {
  Biquad::BandPass(hz, q).Run(s);
  return s;
}

Svf::Out Svf::Process(float x, float hz, float q) {
  // The clamp keeps the tangent's argument below pi / 2, where it would blow up.
  const float g = std::tan(kPi * std::clamp(hz, 10.0f, 0.45f * kRate) / kRate);
  const float k = 1 / q;
  const float a1 = 1 / (1 + g * (g + k));
  const float a2 = g * a1;
  const float a3 = g * a2;
  const float v3 = x - ic2_;
  const float v1 = a1 * ic1_ + a2 * v3;
  const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  // High is what remains of the input after low and k times band are taken out.
  return {v2, v1, x - k * v1 - v2};
}

Signal Filter(const Signal& s, SvfMode mode, const std::function<float(float)>& hz, float q) {
  Svf f;
  Signal out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Svf::Out o = f.Process(s[i], hz(float(i) / kRate), q);
    out[i] = mode == SvfMode::Low ? o.low : mode == SvfMode::Band ? o.band : o.high;
  }
  return out;
}

Signal Resonate(const Signal& excite, const std::vector<Mode>& modes, float seconds) {
  // Long enough for the whole excitation; past its end the input counts as zero and the modes ring
  // on.
  Signal out(std::max(Frames(seconds), excite.size()), 0.0f);
  for (const Mode& m : modes) {
    // Two-pole resonator: poles at radius r (the decay) and angle w (the frequency).
    const double r = std::exp(-1.0 / (m.tau * kRate));
    const double w = 2 * kPi * m.hz / kRate;
    const double a1 = 2 * r * std::cos(w), a2 = -r * r;
    // A long decay brings r near 1, where the resonator builds up strongly; the factor 1 - r
    // offsets that.
    const double norm = (1 - r) * 2;
    double y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double x = i < excite.size() ? excite[i] : 0.0;
      const double y = a1 * y1 + a2 * y2 + norm * x;
      y2 = y1;
      y1 = y;
      out[i] += float(y) * m.gain;
    }
  }
  return out;
}

void Mix(Signal& dst, const Signal& src, float at, float gain) {
  const std::size_t start = Frames(at);
  // Grows the target with silence when the source runs past its end.
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void MixWrapped(Signal& dst, const Signal& src, double at, float gain) {
  if (dst.empty()) return;
  const std::size_t start = static_cast<std::size_t>(at * kRate + 0.5) % dst.size();
  // The tail wraps to the start, keeping the length: 20 frames placed at 90 of 100 put their last
  // 10 at 0 to 9.
  for (std::size_t i = 0; i < src.size(); ++i) dst[(start + i) % dst.size()] += src[i] * gain;
}

void Scale(Signal& s, const std::function<float(float)>& gain) {
  for (std::size_t i = 0; i < s.size(); ++i) s[i] *= gain(float(i) / kRate);
}

void SoftClip(Signal& s, float drive) {
  // Makes an input of 1 come out as 1 whatever the drive, which must not be zero.
  const float norm = 1 / std::tanh(drive);
  for (float& x : s) x = std::tanh(x * drive) * norm;
}

void FadeOut(Signal& s, float seconds) {
  const std::size_t n = std::min(s.size(), Frames(seconds));
  // Counts back from the end: with n = 4 the last samples are scaled by 0, 0.25, 0.5 and 0.75.
  for (std::size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= float(i) / float(n);
}

void Normalize(Signal& s, float peakDb) {
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::abs(x));
  // Silence has no peak to scale from and is left as it is.
  if (peak <= 0) return;
  const float gain = std::pow(10.0f, peakDb / 20) / peak;
  for (float& x : s) x *= gain;
}

float PeakDb(const Signal& s) {
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::abs(x));
  // The logarithm of zero is minus infinity, so silent or empty signals report -200.
  return peak > 0 ? 20 * std::log10(peak) : -200.0f;
}

float RmsDb(const Signal& s) {
  // Summing in double keeps small squares from being lost in a long signal's total.
  double sum = 0;
  for (float x : s) sum += double(x) * x;
  const double rms = s.empty() ? 0 : std::sqrt(sum / double(s.size()));
  return rms > 0 ? float(20 * std::log10(rms)) : -200.0f;
}

}  // namespace lc::sfx
