// The songs: short loops whose length is a whole number of bars, written so the end runs into
// the start without a seam (note tails wrap round, steady tones have whole cycles per loop).
#include <cmath>
#include <vector>

#include "tools/sfx/sounds.h"

namespace lc::sfx {
namespace {

float NoteHz(int midi) {
  return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

struct Grid {
  float bpm;
  int bars;
  double beat() const { return 60.0 / bpm; }
  double bar() const { return 4 * beat(); }
  double length() const { return bars * bar(); }
  // Time of a position given in bars and beats (both from 0).
  double at(int bar, double beats) const { return bar * this->bar() + beats * beat(); }
};

// A steady tone's frequency nudged so a whole number of its cycles fill the loop.
float Loopable(float hz, double length) {
  return float(std::round(hz * length) / length);
}

// ---- instruments ----

Signal Kick(float from, float to, float tau, Noise& n) {
  Signal s = Thump(from, to, 0.025f, tau, tau * 4);
  Mix(s, HighPass(Burst(n, 0.01f, 0.0002f, 0.002f), 1500), 0, 0.3f);
  return s;
}

Signal Clap(Noise& n) {
  Signal s = Silence(0.25f);
  for (int i = 0; i < 3; ++i) Mix(s, Burst(n, 0.02f, 0.0005f, 0.005f), 0.01f * i, 0.8f);
  Mix(s, Burst(n, 0.25f, 0.001f, 0.07f), 0.02f, 0.6f);
  return BandPass(s, 1300, 0.9f);
}

Signal Hat(Noise& n, float tau) {
  return HighPass(BandPass(Burst(n, tau * 5, 0.0005f, tau), 9000, 0.7f), 6000);
}

Signal Tick(Noise& n) {
  return BandPass(Burst(n, 0.03f, 0.0002f, 0.006f), 8000, 3);
}

// Two saws a few cents apart through a low-pass: pads and stabs.
Signal SawVoice(int midi, float length, float attack, float release, float cutoff) {
  const float hz = NoteHz(midi);
  const auto env = [=](float t) {
    const float a = std::min(1.0f, t / attack);
    const float r = t > length - release ? std::max(0.0f, (length - t) / release) : 1.0f;
    return a * r;
  };
  Signal s = Saw(
      length, [=](float) { return hz * 1.004f; }, env);
  Mix(s,
      Saw(
          length, [=](float) { return hz * 0.996f; }, env),
      0, 1);
  return LowPass(s, cutoff, 0.8f);
}

// A plucked bass: a saw whose filter closes fast after each attack.
Signal BassPluck(int midi, float length, float open, float closed, float q) {
  const float hz = NoteHz(midi);
  Signal s = Saw(
      length, [=](float) { return hz; },
      [=](float t) { return AttackDecay(t, 0.002f, length / 2); });
  FadeOut(s, 0.01f);
  return Filter(
      s, SvfMode::Low, [=](float t) { return Sweep(open, closed, 0.05f, t); }, q);
}

// An electric-piano note: a sine frequency-modulated by its own pitch, the brightness fading.
Signal ElectricPiano(int midi, float length) {
  const float hz = NoteHz(midi);
  Signal s(Frames(length));
  double pc = 0, pm = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / kRate;
    const float index = 2.0f * std::exp(-t / 0.15f) + 0.3f;
    s[i] = float(std::sin(pc + index * std::sin(pm))) * AttackDecay(t, 0.003f, 0.7f);
    pc += 2 * kPi * hz / kRate;
    pm += 2 * kPi * hz / kRate;
  }
  FadeOut(s, 0.05f);
  return s;
}

Signal SquarePluck(int midi, float length, float cutoff) {
  const float hz = NoteHz(midi);
  Signal s = Square(
      length, [=](float) { return hz; }, [=](float t) { return AttackDecay(t, 0.002f, 0.09f); });
  FadeOut(s, 0.01f);
  return LowPass(s, cutoff);
}

void Finish(Signal& s) {
  Normalize(s, 0);
  SoftClip(s, 1.3f);
  Normalize(s, -3);
}

// ---- songs ----

// The club: four on the floor at 128 BPM, offbeat bass, a pumping pad from bar 5, an arpeggio
// from bar 9.
Signal ClubBeat() {
  const Grid g{128, 16};
  Signal out(Frames(float(g.length())), 0.0f);
  Signal pad(out.size(), 0.0f);
  Noise n(1001);
  const int roots[] = {45, 41, 48, 43};  // A, F, C, G
  const std::vector<std::vector<int>> chords = {
      {57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
  for (int bar = 0; bar < g.bars; ++bar) {
    const int c = bar % 4;
    for (int beat = 0; beat < 4; ++beat) {
      MixWrapped(out, Kick(150, 48, 0.28f, n), g.at(bar, beat), 1.0f);
      if (beat % 2 == 1) MixWrapped(out, Clap(n), g.at(bar, beat), 0.45f);
      MixWrapped(out, Hat(n, 0.06f), g.at(bar, beat + 0.5), 0.16f);
      for (int s = 0; s < 4; ++s)
        if (s != 2)
          MixWrapped(out, Hat(n, 0.012f), g.at(bar, beat + s * 0.25), s % 2 ? 0.1f : 0.06f);
      MixWrapped(out, BassPluck(roots[c], 0.2f, 1800, 300, 1.2f), g.at(bar, beat + 0.5), 0.55f);
      if (bar >= 8)
        for (int s = 0; s < 4; ++s) {
          const int note = chords[c][(beat * 4 + s) % 3] + 12 * (1 + (s == 3));
          MixWrapped(out, SquarePluck(note, 0.15f, 3200), g.at(bar, beat + s * 0.25), 0.09f);
        }
    }
    if (bar >= 4)
      for (int note : chords[c])
        MixWrapped(pad, SawVoice(note, float(g.bar()), 0.05f, 0.1f, 1400), g.at(bar, 0), 0.12f);
  }
  // The pad ducks under every kick.
  for (std::size_t i = 0; i < pad.size(); ++i) {
    const double t = double(i) / kRate;
    const double sinceKick = std::fmod(t, g.beat());
    out[i] += pad[i] * float(1 - 0.75 * std::exp(-sinceKick / 0.12));
  }
  Finish(out);
  return out;
}

// The menu: unhurried, 90 BPM; an electric-piano arpeggio over a soft pad, a round bass and a
// light kick and shaker.
Signal MenuTheme() {
  const Grid g{90, 12};
  Signal out(Frames(float(g.length())), 0.0f);
  Noise n(2002);
  const std::vector<std::vector<int>> chords = {
      {50, 57, 60, 64}, {46, 53, 57, 62}, {53, 57, 60, 64}, {48, 55, 62, 64}};
  const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
  for (int bar = 0; bar < g.bars; ++bar) {
    const auto& chord = chords[bar % 4];
    for (int e = 0; e < 8; ++e) {
      const double swing = e % 2 ? 0.06 : 0.0;
      MixWrapped(out, ElectricPiano(chord[pattern[e]] + 12, 1.2f), g.at(bar, e * 0.5 + swing),
                 0.22f);
      MixWrapped(out, BandPass(Burst(n, 0.08f, 0.001f, 0.02f), 6000, 1), g.at(bar, e * 0.5 + swing),
                 e % 2 ? 0.05f : 0.03f);
    }
    for (int note : chord)
      MixWrapped(out, SawVoice(note, float(g.bar()), 0.5f, 0.4f, 800), g.at(bar, 0), 0.06f);
    for (int beat : {0, 2}) {
      const float hz = NoteHz(chord[0] - 12);
      MixWrapped(
          out,
          Oscillate(
              1.2f, [=](float) { return hz; }, [](float t) { return AttackDecay(t, 0.01f, 0.5f); }),
          g.at(bar, beat), 0.45f);
      MixWrapped(out, Kick(110, 50, 0.18f, n), g.at(bar, beat), 0.35f);
    }
  }
  Finish(out);
  return out;
}

// Tension: 100 BPM; a dark drone, a pulsing bass whose filter opens over each four bars, a
// heartbeat, a ticking clock, dissonant stabs and a riser into every eighth bar.
Signal TenseTheme() {
  const Grid g{100, 16};
  const double length = g.length();
  Signal out(Frames(float(length)), 0.0f);
  Noise n(3003);

  // The drone is rendered with two seconds of lead-in so its filter is settled at the loop
  // point; its tones and its filter's sway have whole cycles per loop.
  {
    const float lead = 2;
    const float a = Loopable(55, length), e = Loopable(82.41f, length);
    const float total = float(length) + lead;
    const auto one = [](float) { return 1.0f; };
    Signal drone = Saw(
        total, [=](float) { return a; }, one);
    Mix(drone,
        Saw(
            total, [=](float) { return e; }, one),
        0, 0.6f);
    drone = Filter(
        drone, SvfMode::Low,
        [=](float t) { return 380 + 220 * std::sin(2 * kPi * 2 * (t - lead) / float(length)); },
        1.1f);
    const std::size_t skip = Frames(lead);
    for (std::size_t i = 0; i < out.size() && i + skip < drone.size(); ++i)
      out[i] += drone[i + skip] * 0.2f;
  }

  const int roots[] = {33, 29, 33, 34};  // A, F, A, B flat: the last climbs a half step
  for (int bar = 0; bar < g.bars; ++bar) {
    const int root = roots[bar / 4];
    const float open = 250 + 950 * float(bar % 4 * 4) / 16;
    for (int s = 0; s < 16; ++s) {
      const bool accent = s % 8 == 0 || s % 8 == 3 || s % 8 == 6;
      const float cutoff = open + 950.0f * float(s) / 64;
      MixWrapped(out, BassPluck(root + 12, 0.12f, cutoff * (accent ? 1.6f : 1), 180, 1.4f),
                 g.at(bar, s * 0.25), accent ? 0.5f : 0.32f);
    }
    MixWrapped(out, Thump(70, 40, 0.03f, 0.15f, 0.6f), g.at(bar, 0), 0.8f);
    MixWrapped(out, Thump(70, 40, 0.03f, 0.12f, 0.5f), g.at(bar, 0.33), 0.55f);
    for (int e = 0; e < 8; ++e) MixWrapped(out, Tick(n), g.at(bar, e * 0.5), e % 2 ? 0.05f : 0.09f);
    if (bar % 4 == 3)
      for (int note : {57, 58, 64})
        MixWrapped(out, SawVoice(note, 1.2f, 0.05f, 0.6f, 2000), g.at(bar, 2), 0.2f);
    if (bar % 8 == 6) {
      const float rise = float(2 * g.bar());
      Signal r = Silence(rise);
      for (std::size_t i = 0; i < r.size(); ++i) {
        const float k = float(i) / float(r.size());
        r[i] = n.White() * k * k;
      }
      r = Filter(
          r, SvfMode::Band, [=](float t) { return 400 * std::pow(10.0f, t / rise); }, 2);
      FadeOut(r, 0.02f);
      MixWrapped(out, r, g.at(bar, 0), 0.5f);
    }
  }
  Finish(out);
  return out;
}

}  // namespace

std::vector<SoundFile> MakeSongs() {
  return {{"song_club_beat", ClubBeat()},
          {"song_menu_theme", MenuTheme()},
          {"song_tense_theme", TenseTheme()}};
}

}  // namespace lc::sfx
