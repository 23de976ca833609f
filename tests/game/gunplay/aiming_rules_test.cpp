// The aiming decision on plain numbers: the radii bands of a tap and a held touch, standing and
// moving, with and without defense and cover, and the order rules between enemies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/controls/aiming_base.h"

namespace lc {
namespace {

// One enemy at one distance from the touch, with the kind of aim expected. Cases sit on or just
// beside a band's edge, so a changed comparison shows as well as a changed radius.
struct BandCase {
  const char* name;
  bool held;
  bool moving;
  // Taken off the hit radius for a tap, 60 - 20 = 40, and ignored for a held touch.
  float defense;
  bool inCover;  // and the cover stands between
  float distance;
  AimKind expected;
};

// Tuning defaults 60 / 30 / 0.7 / 60 and an AccuracyModifier of 1.
const BandCase kBands[] = {
    {"tap critical edge is inclusive", false, false, 0, false, 30, AimKind::Critical},
    {"tap just past critical is a hit", false, false, 0, false, 30.5f, AimKind::Hit},
    {"tap hit edge is inclusive", false, false, 0, false, 60, AimKind::Hit},
    {"tap stray band is 60 to 61", false, false, 0, false, 60.5f, AimKind::Stray},
    {"tap at normalHitRadius + 1 is never chosen", false, false, 0, false, 61, AimKind::None},
    {"defense 20 shrinks the critical band", false, false, 20, false, 20, AimKind::Critical},
    {"defense 20 hit edge", false, false, 20, false, 40, AimKind::Hit},
    {"defense 20 stray up to 61", false, false, 20, false, 60.9f, AimKind::Stray},
    {"defense above the hit radius cannot be chosen", false, false, 70, false, 0, AimKind::None},
    {"moving critical is 21", false, true, 0, false, 21, AimKind::Critical},
    {"moving hit is 42", false, true, 0, false, 42, AimKind::Hit},
    {"moving stray band", false, true, 0, false, 50, AimKind::Stray},
    {"moving keeps the start value 61", false, true, 0, false, 61, AimKind::None},
    {"moving with defense 20: hit is 28", false, true, 20, false, 28, AimKind::Hit},
    {"moving with defense 20: stray", false, true, 20, false, 29, AimKind::Stray},
    {"cover does not stop a critical hit", false, false, 0, true, 30, AimKind::Critical},
    {"cover turns a hit into a stray", false, false, 0, true, 45, AimKind::Stray},
    {"held hit up to 60", true, false, 0, false, 60, AimKind::Hit},
    {"held stray up to 96", true, false, 0, false, 96, AimKind::Stray},
    {"held beyond 96", true, false, 0, false, 96.5f, AimKind::None},
    {"held ignores defense", true, false, 70, false, 10, AimKind::Hit},
    {"held ignores cover and criticals", true, false, 0, true, 5, AimKind::Hit},
    {"held moving hit is 42", true, true, 0, false, 42, AimKind::Hit},
    {"held moving stray up to 67.2", true, true, 0, false, 67, AimKind::Stray},
};

// Moving scales the radii by 0.7, after defense is taken off: (60 - 20) * 0.7 = 28. A held stray
// reaches 1.6 times the hit radius, 96 standing and 67.2 moving.
TEST(AimingRules, RadiiBands) {
  const AimTuning tuning;
  for (const BandCase& c : kBands) {
    const AimCandidate candidate{c.distance, c.defense, c.inCover};
    // The single candidate is passed as a range of length one, so the only possible indexes are 0
    // and -1.
    const AimChoice choice = c.held ? ChooseHeld(tuning, 1, c.moving, {&candidate, 1})
                                    : ChooseTap(tuning, 1, c.moving, {&candidate, 1});
    EXPECT_EQ(choice.kind, c.expected) << c.name;
    // No choice must also give index -1, so a caller cannot mistake it for the first enemy.
    EXPECT_EQ(choice.index, c.expected == AimKind::None ? -1 : 0) << c.name;
  }
}

TEST(AimingRules, GunAccuracyScalesTheRadiiButNotTheStartValue) {
  const AimTuning tuning;
  // Accuracy 2 doubles the base before defense comes off: 60 * 2 - 20 = 100. Critical stays at
  // half of that, 50, and stray lies 60 beyond it, 160.
  const TapRadii r = ComputeTapRadii(tuning, 2, 20, false);
  EXPECT_FLOAT_EQ(r.hit, 100);
  EXPECT_FLOAT_EQ(r.critical, 50);
  EXPECT_FLOAT_EQ(r.stray, 160);
  // Within the doubled hit radius, but not nearer than normalHitRadius + 1.
  const AimCandidate far{70, 20, false};
  // A tap looks for a distance below a start value of 61 that accuracy does not scale, so 70 is
  // refused although it is within 100.
  EXPECT_EQ(ChooseTap(tuning, 2, false, {&far, 1}).kind, AimKind::None);
}

// Several enemies in scan order, with the index and kind that must win.
struct OrderCase {
  const char* name;
  bool held;
  std::vector<AimCandidate> candidates;
  int expectedIndex;
  AimKind expectedKind;
};

// A tap takes the nearest enemy whatever its kind: 55 with defense 20 lies past its hit radius of
// 40, yet that stray beats a hit at 58. A held touch goes by order instead: the first hit ends the
// scan, so 50 wins over a later 10, and until a hit comes each later stray replaces the one
// before.
TEST(AimingRules, ChoiceBetweenEnemies) {
  const OrderCase cases[] = {
      {"tap tie goes to the earlier",
       false,
       {{20, 0, false}, {20, 0, false}},
       0,
       AimKind::Critical},
      {"tap nearest wins", false, {{50, 0, false}, {35, 0, false}}, 1, AimKind::Hit},
      {"tap nearer stray beats a farther hit",
       false,
       {{55, 20, false}, {58, 0, false}},
       0,
       AimKind::Stray},
      {"held first hit ends the scan", true, {{50, 0, false}, {10, 0, false}}, 0, AimKind::Hit},
      {"held last stray wins", true, {{70, 0, false}, {80, 0, false}}, 1, AimKind::Stray},
      {"held later hit overrides a stray",
       true,
       {{70, 0, false}, {59, 0, false}, {80, 0, false}},
       1,
       AimKind::Hit},
  };
  const AimTuning tuning;
  for (const OrderCase& c : cases) {
    const AimChoice choice = c.held ? ChooseHeld(tuning, 1, false, c.candidates)
                                    : ChooseTap(tuning, 1, false, c.candidates);
    // Index and kind are checked separately, since two candidates can share a kind, as in the tie
    // at 20 where only the index tells them apart.
    EXPECT_EQ(choice.index, c.expectedIndex) << c.name;
    EXPECT_EQ(choice.kind, c.expectedKind) << c.name;
  }
}

}  // namespace
}  // namespace lc
