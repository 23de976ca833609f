// The game's sound effects. Each is a few layers, mixed, then normalised to a peak; the banks set
// the levels between them. Layers are named for what they play in the sound.
#include <cmath>
#include <string>

#include "tools/sfx/sounds.h"

namespace lc::sfx {
namespace {

// The last stage of every effect: no DC (thumps leave some), then the peak level.
void Master(Signal& s, float peakDb) {
  s = HighPass(std::move(s), 25);
  Normalize(s, peakDb);
}

// A gunshot: a sharp high crack, a noisy body, a low thump and a short room tail.
struct ShotShape {
  float crackHz, bodyHz, bodyTau, thumpFrom, thumpTo, thumpTau, tailTau, length;
};

Signal Shot(std::uint32_t seed, const ShotShape& s) {
  Noise n(seed);
  Signal out = Silence(s.length);
  Mix(out, HighPass(Burst(n, 0.05f, 0.0003f, 0.010f), s.crackHz), 0, 1.0f);
  Mix(out, LowPass(Burst(n, 0.4f, 0.0005f, s.bodyTau), s.bodyHz), 0, 0.9f);
  Mix(out, Thump(s.thumpFrom, s.thumpTo, 0.02f, s.thumpTau, 0.5f), 0, 1.0f);
  Mix(out, LowPass(Burst(n, s.length, 0.006f, s.tailTau), 800), 0.01f, 0.3f);
  SoftClip(out, 1.8f);
  FadeOut(out, 0.05f);
  Master(out, -1);
  return out;
}

// A small metal part struck: a click of noise ringing through a few inharmonic modes.
// Normalised, so its gain in a mix says how loud it is whatever the modes' decay times.
Signal Clack(Noise& n, std::vector<Mode> modes, float exciteSeconds, float length) {
  Signal s =
      Resonate(HighPass(Burst(n, exciteSeconds, 0.0002f, exciteSeconds / 3), 600), modes, length);
  Normalize(s, 0);
  return s;
}

// Noise through a band whose centre sweeps from `from` to `to` over `seconds`.
Signal Scrape(Noise& n, float from, float to, float seconds, float q) {
  Signal s = Burst(n, seconds, seconds * 0.3f, seconds * 0.4f);
  return Filter(
      s, SvfMode::Band, [=](float t) { return from * std::pow(to / from, t / seconds); }, q);
}

Signal Click() {
  Noise n(11);
  Signal out = Silence(0.06f);
  Mix(out, HighPass(Burst(n, 0.01f, 0.0001f, 0.0012f), 3000), 0, 0.8f);
  Mix(out,
      Oscillate(
          0.05f, [](float) { return 2400.0f; },
          [](float t) { return AttackDecay(t, 0.0002f, 0.009f); }),
      0, 0.5f);
  Mix(out,
      Oscillate(
          0.03f, [](float) { return 4800.0f; },
          [](float t) { return AttackDecay(t, 0.0002f, 0.004f); }),
      0, 0.15f);
  FadeOut(out, 0.01f);
  Master(out, -3);
  return out;
}

Signal GunClick() {
  Noise n(23);
  Signal out = Silence(0.16f);
  Mix(out,
      Clack(n,
            {{3100, 0.015f, 1}, {4700, 0.010f, 0.7f}, {7200, 0.006f, 0.4f}, {1800, 0.020f, 0.5f}},
            0.002f, 0.1f),
      0, 1);
  Mix(out, Clack(n, {{2600, 0.012f, 1}, {4000, 0.008f, 0.6f}, {6100, 0.005f, 0.3f}}, 0.002f, 0.08f),
      0.035f, 0.6f);
  FadeOut(out, 0.02f);
  Master(out, -2);
  return out;
}

// Pulling the lever back: a short scrape up, then the clack of it hitting home.
Signal EjectLever() {
  Noise n(31);
  Signal out = Silence(0.36f);
  Mix(out, Scrape(n, 1200, 2600, 0.08f, 2.5f), 0, 0.25f);
  Mix(out,
      Clack(n, {{1900, 0.03f, 1}, {2650, 0.025f, 0.8f}, {4100, 0.018f, 0.6f}, {5600, 0.010f, 0.4f}},
            0.003f, 0.2f),
      0.075f, 1);
  Mix(out, Thump(220, 120, 0.01f, 0.025f, 0.12f), 0.075f, 0.4f);
  FadeOut(out, 0.04f);
  Master(out, -2);
  return out;
}

// Pushing it forward: a scrape down, a heavier slam and the lock's small click after it.
Signal RechamberLever() {
  Noise n(37);
  Signal out = Silence(0.42f);
  Mix(out, Scrape(n, 1600, 1000, 0.055f, 2.5f), 0, 0.25f);
  Mix(out,
      Clack(n, {{1500, 0.04f, 1}, {2300, 0.035f, 0.8f}, {3400, 0.02f, 0.6f}, {5200, 0.012f, 0.4f}},
            0.004f, 0.25f),
      0.055f, 1);
  Mix(out, Thump(180, 90, 0.01f, 0.035f, 0.15f), 0.055f, 0.6f);
  Mix(out, Clack(n, {{4200, 0.008f, 1}, {6100, 0.006f, 0.6f}}, 0.0015f, 0.05f), 0.12f, 0.5f);
  FadeOut(out, 0.04f);
  Master(out, -2);
  return out;
}

// A bullet glancing off: a tick, then a whine that falls in pitch with a slight warble.
Signal Ricochet(std::uint32_t seed, float from, float to) {
  Noise n(seed);
  const float length = 0.75f;
  const auto hz = [=](float t) {
    return Sweep(from, to, 0.25f, t) * (1 + 0.012f * std::sin(2 * kPi * 37 * t));
  };
  const auto env = [](float t) { return AttackDecay(t, 0.008f, 0.22f); };
  Signal out = Silence(length);
  Mix(out, HighPass(Burst(n, 0.01f, 0.0002f, 0.002f), 2000), 0, 0.6f);
  Mix(out, Oscillate(length, hz, env), 0.003f, 0.8f);
  Mix(out,
      Oscillate(
          length, [&](float t) { return 2 * hz(t); }, env),
      0.003f, 0.2f);
  Mix(out, Filter(Burst(n, length, 0.008f, 0.22f), SvfMode::Band, hz, 8), 0.003f, 0.5f);
  FadeOut(out, 0.1f);
  Master(out, -2);
  return out;
}

// A bell-like note: a few partials, the higher ones dying sooner.
Signal Bell(float hz, float length) {
  Signal out = Silence(length);
  const float ratios[] = {1, 2.0f, 2.76f, 5.4f};
  const float gains[] = {1, 0.4f, 0.25f, 0.1f};
  const float taus[] = {0.5f, 0.3f, 0.2f, 0.08f};
  for (int i = 0; i < 4; ++i)
    Mix(out,
        Oscillate(
            length, [=](float) { return hz * ratios[i]; },
            [=](float t) { return AttackDecay(t, 0.002f, taus[i]); }),
        0, gains[i]);
  return out;
}

// The critical cue: two bright rising bell notes and a glint on top.
Signal Critical() {
  Signal out = Silence(1.1f);
  Mix(out, Bell(1318.5f, 1.0f), 0, 0.8f);
  Mix(out, Bell(1975.5f, 1.0f), 0.09f, 0.9f);
  Mix(out,
      Oscillate(
          0.3f, [](float) { return 3951.0f; },
          [](float t) { return AttackDecay(t, 0.001f, 0.06f); }),
      0.09f, 0.15f);
  FadeOut(out, 0.15f);
  Master(out, -2);
  return out;
}

Signal Land() {
  Noise n(41);
  Signal out = Silence(0.5f);
  Mix(out, Thump(120, 42, 0.03f, 0.11f, 0.45f), 0, 1);
  Mix(out, LowPass(Burst(n, 0.3f, 0.001f, 0.07f), 350), 0, 0.8f);
  Mix(out, BandPass(Burst(n, 0.15f, 0.003f, 0.035f), 1800, 1), 0, 0.5f);
  Mix(out, BandPass(Burst(n, 0.4f, 0.01f, 0.12f), 900, 0.8f), 0.01f, 0.2f);
  FadeOut(out, 0.05f);
  Master(out, -1.5f);
  return out;
}

// The end of the roll, as time slows: the roll's last thud and a falling, darkening whoosh.
Signal Dodge() {
  Noise n(43);
  const float length = 1.0f;
  Signal out = Silence(length);
  Mix(out,
      Filter(
          Burst(n, length, 0.06f, 0.3f), SvfMode::Band,
          [](float t) { return Sweep(2500, 300, 0.25f, t); }, 1.5f),
      0, 1.2f);
  Mix(out,
      Oscillate(
          length, [](float t) { return Sweep(520, 110, 0.3f, t); },
          [](float t) { return AttackDecay(t, 0.02f, 0.35f); }),
      0, 0.5f);
  Mix(out, Thump(90, 50, 0.02f, 0.08f, 0.3f), 0, 0.5f);
  FadeOut(out, 0.1f);
  Master(out, -2);
  return out;
}

// Time coming back: a rising whoosh and tone that cut off with a small pop.
Signal DodgeExit() {
  Noise n(47);
  const float length = 0.7f, rise = 0.5f;
  const auto env = [=](float t) {
    return t < rise ? (t / rise) * (t / rise) : std::exp(-(t - rise) / 0.03f);
  };
  Signal noise = Silence(length);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = n.White() * env(float(i) / kRate);
  Signal out = Silence(length);
  Mix(out,
      Filter(
          noise, SvfMode::Band,
          [=](float t) { return 300 * std::pow(2800.0f / 300, std::min(t, rise) / rise); }, 1.5f),
      0, 1.2f);
  Mix(out,
      Oscillate(
          length, [=](float t) { return 110 * std::pow(620.0f / 110, std::min(t, rise) / rise); },
          env),
      0, 0.45f);
  Mix(out, Thump(300, 120, 0.005f, 0.02f, 0.1f), rise, 0.3f);
  FadeOut(out, 0.05f);
  Master(out, -2);
  return out;
}

// Combo lost: two soft square-ish blips, falling.
Signal ComboReset() {
  const auto blip = [](float from, float to, float length) {
    const auto env = [=](float t) { return AttackDecay(t, 0.003f, length / 2.5f); };
    Signal s = Silence(length);
    for (int h : {1, 3, 5})
      Mix(s,
          Oscillate(
              length, [=](float t) { return h * Sweep(from, to, length, t); }, env),
          0, 1.0f / float(h));
    return LowPass(s, 3000);
  };
  Signal out = Silence(0.36f);
  Mix(out, blip(880, 860, 0.07f), 0, 1);
  Mix(out, blip(587, 520, 0.16f), 0.08f, 1);
  FadeOut(out, 0.03f);
  Master(out, -4);
  return out;
}

// A footstep: heel thud, a soft body of low noise, the sole's grit, then the toe.
struct StepShape {
  float thudHz, thudTau, bodyHz, bodyTau, toeAt;
  bool hardSole;
};

Signal Footstep(std::uint32_t seed, const StepShape& s) {
  Noise n(seed);
  const float j = n.Uniform(0.9f, 1.1f);
  Signal out = Silence(0.2f);
  Mix(out, Thump(s.thudHz * j, 55, 0.015f, s.thudTau, 0.15f), 0, 0.7f);
  Mix(out, LowPass(Burst(n, 0.12f, 0.002f, s.bodyTau), s.bodyHz * j), 0, 0.9f);
  if (s.hardSole) {
    Mix(out, Clack(n, {{2100 * j, 0.006f, 1}, {3300 * j, 0.004f, 0.6f}}, 0.001f, 0.04f), 0, 0.35f);
  } else {
    Mix(out, BandPass(Burst(n, 0.04f, 0.001f, 0.008f), 2500, 0.8f), 0, 0.15f);
  }
  Mix(out, LowPass(Burst(n, 0.06f, 0.002f, 0.015f), 800), s.toeAt * j, 0.35f);
  FadeOut(out, 0.03f);
  Master(out, -3);
  return out;
}

// A bullet striking a body: a punch, a thwack, a wet slap and a little crunch.
Signal Hit(std::uint32_t seed) {
  Noise n(seed);
  const float j = n.Uniform(0.9f, 1.1f);
  Signal out = Silence(0.4f);
  Mix(out, Thump(140 * j, 55, 0.015f, 0.06f, 0.3f), 0, 1);
  Mix(out, BandPass(Burst(n, 0.2f, 0.0005f, 0.03f), 900 * j, 1.2f), 0, 1.0f);
  Mix(out, HighPass(Burst(n, 0.03f, 0.0002f, 0.006f), 2500), 0, 0.4f);
  Signal grains = Silence(0.15f);
  for (std::size_t i = 0; i < grains.size(); ++i)
    if (n.White() > 0.96f) grains[i] = n.White() * Decay(float(i) / kRate, 0.05f);
  Mix(out, BandPass(grains, 1800 * j, 2), 0.005f, 0.8f);
  FadeOut(out, 0.04f);
  Master(out, -1.5f);
  return out;
}

Signal Jump() {
  Noise n(53);
  Signal out = Silence(0.36f);
  Mix(out, Thump(110, 70, 0.01f, 0.035f, 0.15f), 0, 0.6f);
  Mix(out, BandPass(Burst(n, 0.1f, 0.002f, 0.025f), 1500, 1), 0, 0.3f);
  Mix(out,
      Filter(
          Burst(n, 0.3f, 0.04f, 0.1f), SvfMode::Band,
          [](float t) { return 600 * std::pow(3.0f, std::min(t, 0.25f) / 0.25f); }, 1.2f),
      0.01f, 0.8f);
  FadeOut(out, 0.04f);
  Master(out, -3);
  return out;
}

// A body going down: a short gasp, a first fall, a heavier slump, cloth settling.
Signal Death() {
  Noise n(59);
  Signal out = Silence(1.4f);
  Mix(out, BandPass(Burst(n, 0.2f, 0.02f, 0.06f), 1200, 3), 0, 0.4f);
  Mix(out, Thump(100, 40, 0.03f, 0.12f, 0.5f), 0.25f, 1);
  Mix(out, LowPass(Burst(n, 0.4f, 0.002f, 0.09f), 400), 0.25f, 0.7f);
  Mix(out, Thump(80, 35, 0.04f, 0.16f, 0.6f), 0.48f, 0.85f);
  Mix(out, LowPass(Burst(n, 0.5f, 0.003f, 0.14f), 300), 0.48f, 0.6f);
  Mix(out, BandPass(Burst(n, 0.9f, 0.08f, 0.25f), 1000, 0.7f), 0.2f, 0.2f);
  FadeOut(out, 0.15f);
  Master(out, -1.5f);
  return out;
}

}  // namespace

std::vector<SoundFile> MakeEffects() {
  std::vector<SoundFile> out;
  const ShotShape shot{1800, 2500, 0.06f, 160, 45, 0.09f, 0.25f, 0.9f};
  const ShotShape pistol{2200, 3000, 0.045f, 180, 60, 0.07f, 0.18f, 0.7f};
  const ShotShape rifle{1500, 3200, 0.08f, 130, 40, 0.12f, 0.35f, 1.0f};
  // The player's assault rifle: a sharper crack and a shorter tail, so a burst stays distinct.
  const ShotShape assaultRifle{1700, 3600, 0.06f, 140, 50, 0.09f, 0.22f, 0.7f};
  for (int i = 0; i < 3; ++i) out.push_back({"shot_" + std::to_string(i + 1), Shot(100 + i, shot)});
  for (int i = 0; i < 2; ++i)
    out.push_back({"pistol_shot_" + std::to_string(i + 1), Shot(200 + i, pistol)});
  for (int i = 0; i < 2; ++i)
    out.push_back({"rifle_shot_" + std::to_string(i + 1), Shot(300 + i, rifle)});
  for (int i = 0; i < 2; ++i)
    out.push_back({"assault_rifle_shot_" + std::to_string(i + 1), Shot(310 + i, assaultRifle)});
  out.push_back({"click", Click()});
  out.push_back({"gun_click", GunClick()});
  out.push_back({"eject_lever", EjectLever()});
  out.push_back({"rechamber_lever", RechamberLever()});
  out.push_back({"ricochet_1", Ricochet(400, 3200, 900)});
  out.push_back({"ricochet_2", Ricochet(401, 2600, 700)});
  out.push_back({"critical", Critical()});
  out.push_back({"land", Land()});
  out.push_back({"dodge", Dodge()});
  out.push_back({"dodge_exit", DodgeExit()});
  out.push_back({"combo_reset", ComboReset()});
  const StepShape soft{95, 0.03f, 600, 0.025f, 0.035f, false};
  const StepShape boots{80, 0.04f, 500, 0.035f, 0.045f, true};
  for (int i = 0; i < 4; ++i) {
    out.push_back({"player_footstep_" + std::to_string(i + 1), Footstep(500 + i, soft)});
    out.push_back({"enemy_footstep_" + std::to_string(i + 1), Footstep(600 + i, boots)});
  }
  for (int i = 0; i < 3; ++i) out.push_back({"hit_" + std::to_string(i + 1), Hit(700 + i)});
  out.push_back({"jump", Jump()});
  out.push_back({"death", Death()});
  return out;
}

}  // namespace lc::sfx
