// Whole matches on the real content, driven through the automation driver as a QA script would.
#include "tests/scenarios/scenario_fixture.h"

namespace lc {
namespace {

TEST_F(MatchScenario, APadTouchWalksThePlayerAndReleasingKeepsHimWalkingForAWhile) {
  const Json pad = ActivePosition("Analog Pad");
  ASSERT_TRUE(pad.is_array());
  const double x = pad[0].get<double>(), y = pad[1].get<double>();
  const Json start = Player()["position"];
  Touch(0, "began", x, y + 40);
  for (int i = 0; i < 40; ++i) {
    Run({{"cmd", "step"}});
    Touch(0, "stationary", x, y + 40);
  }
  const Json held = Player()["position"];
  EXPECT_GT(Distance(start, held), 1.0) << "the pad walks the player";
  Touch(0, "ended", x, y + 40);
  Run({{"cmd", "step"}, {"frames", 30}});
  const Json afterHalfSecond = Player()["position"];
  EXPECT_GT(Distance(held, afterHalfSecond), 0.5) << "the preservation window keeps him walking";
}

TEST_F(MatchScenario, ATapOnTheSceneryFiresOneShotThatMisses) {
  const Json frame = ActivePosition("Aiming");
  ASSERT_TRUE(frame.is_array());
  const auto before = Run({{"cmd", "events"}})["events"].size();
  const int clip = Player()["clip"].get<int>();
  // The upper part of the aiming frame shows only floor and walls at the start of a match.
  const double x = frame[0].get<double>() - 150, y = frame[1].get<double>() + 200;
  Touch(1, "began", x, y);
  Run({{"cmd", "step"}});
  Touch(1, "ended", x, y);
  Run({{"cmd", "step"}, {"frames", 30}});
  const Json events = Run({{"cmd", "events"}})["events"];
  int misses = 0;
  for (std::size_t i = before; i < events.size(); ++i) {
    if (events[i]["name"] != "semiAutoShotMiss") continue;
    ++misses;
    const Json& data = events[i]["data"];
    EXPECT_EQ(data["critical"], "False");
    EXPECT_EQ(data["pixelTgt"], "NONE");
    EXPECT_TRUE(data.contains("coordinates") && data.contains("tgtCoordinates") &&
                data.contains("pixelHit"));
  }
  EXPECT_EQ(misses, 1);
  EXPECT_EQ(Player()["clip"].get<int>(), clip - 1) << "one shot left the rifle";
}

TEST_F(MatchScenario, HoldingFullAutomaticEmptiesTheClipReloadsUnderTheFingerAndFiresOn) {
  const Json rifleButton = ActivePosition("Primary Weapon");
  const Json frame = ActivePosition("Aiming");
  ASSERT_TRUE(rifleButton.is_array() && frame.is_array());
  // The rifle is in hand: its button switches the fire mode.
  Touch(2, "began", rifleButton[0].get<double>(), rifleButton[1].get<double>());
  Step();
  Touch(2, "ended", rifleButton[0].get<double>(), rifleButton[1].get<double>());
  Step();
  ASSERT_EQ(Player()["fireMode"], "FullAutomatic");
  const int clipSize = Player()["clip"].get<int>();
  const double reloadTime =
      Run({{"cmd", "get"},
           {"path", "/Player/Body/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/Rifle"},
           {"component", "Gun"},
           {"field", "ReloadTime"}})["value"]
          .get<double>();
  const std::size_t before = Run({{"cmd", "events"}})["events"].size();

  // On the floor and walls of the upper aiming frame, clear of enemies at the start.
  const double x = frame[0].get<double>() - 150, y = frame[1].get<double>() + 200;
  Touch(1, "began", x, y);
  int emptiedAt = -1, refilledAt = -1;
  std::size_t eventsAtRefill = 0;
  for (int f = 0; f < 600 && refilledAt < 0; ++f) {
    Step();
    const int clip = Player()["clip"].get<int>();
    if (emptiedAt < 0 && clip == 0) emptiedAt = f;
    if (emptiedAt >= 0 && clip == clipSize) {
      refilledAt = f;
      eventsAtRefill = Run({{"cmd", "events"}})["events"].size();
    }
  }
  ASSERT_GE(emptiedAt, 0) << "holding fires the clip empty";
  ASSERT_GE(refilledAt, 0) << "the clip is reloaded while the finger stays down";
  EXPECT_LE((refilledAt - emptiedAt) / 60.0, reloadTime + 0.25);
  Step(30);
  EXPECT_LT(Player()["clip"].get<int>(), clipSize) << "the finger still down fires on";
  Touch(1, "ended", x, y);

  // One reload, reported with the empty clip, and no shot decided while it ran.
  const Json events = Run({{"cmd", "events"}})["events"];
  std::size_t reloadAt = 0;
  int reloads = 0;
  for (std::size_t i = before; i < eventsAtRefill; ++i) {
    if (events[i]["name"] != "playerReload") continue;
    ++reloads;
    reloadAt = i;
    EXPECT_EQ(events[i]["data"]["ammoCount"], "0");
  }
  ASSERT_EQ(reloads, 1);
  for (std::size_t i = reloadAt + 1; i < eventsAtRefill; ++i)
    EXPECT_NE(events[i]["name"].get<std::string>().rfind("autoShot", 0), 0u)
        << events[i]["name"] << " while reloading";
}

TEST_F(MatchScenario, WalkingIntoALowSofaTakesCoverAndTheVaultButtonCarriesThePlayerOver) {
  // The lounge sofa south-east of the start: low and traversable, sheltering on its north side.
  const Json sofa = Run({{"cmd", "find"}, {"name", "Lounge Sofa East"}})["objects"][0]["position"];
  const Json strip =
      Run({{"cmd", "find"}, {"name", "Lounge Sofa East N"}})["objects"][0]["position"];
  const Json forward = Run({{"cmd", "get"},
                            {"path", "/Player"},
                            {"component", "MobileController"},
                            {"field", "Forward"}})["value"];
  const Json pad = ActivePosition("Analog Pad");
  ASSERT_TRUE(sofa.is_array() && strip.is_array() && forward.is_array() && pad.is_array());
  // Which side of the sofa a point is on: positive on the sheltered side.
  const auto side = [&](const Json& p) {
    return (p[0].get<double>() - sofa[0].get<double>()) *
               (strip[0].get<double>() - sofa[0].get<double>()) +
           (p[2].get<double>() - sofa[2].get<double>()) *
               (strip[2].get<double>() - sofa[2].get<double>());
  };

  // The pad is read against the controller's forward: y along it, x along its right.
  const Json start = Player()["position"];
  double dx = strip[0].get<double>() - start[0].get<double>();
  double dz = strip[2].get<double>() - start[2].get<double>();
  const double length = std::hypot(dx, dz);
  dx /= length;
  dz /= length;
  const double fx = forward[0].get<double>(), fz = forward[2].get<double>();
  const double px = pad[0].get<double>() + 60 * (dx * fz - dz * fx);
  const double py = pad[1].get<double>() + 60 * (dx * fx + dz * fz);
  Touch(0, "began", px, py);
  bool inCover = false;
  for (int f = 0; f < 240 && !inCover; ++f) {
    Step();
    inCover = Player()["inCover"].get<bool>();
  }
  Touch(0, "ended", px, py);
  ASSERT_TRUE(inCover) << "walking into the sofa takes cover";
  // Beside the sofa (2.4 m by 0.9 m), on its sheltered side.
  EXPECT_LT(Distance(Player()["position"], sofa), 2.6);
  EXPECT_GT(side(Player()["position"]), 0);

  // Resting on the button asks every frame; lifted once the vault is under way.
  const Json vault = ActivePosition("Vault");
  ASSERT_TRUE(vault.is_array());
  Touch(3, "began", vault[0].get<double>(), vault[1].get<double>());
  bool climbing = false;
  for (int f = 0; f < 120 && !climbing; ++f) {
    Step();
    climbing = Player()["position"][1].get<double>() > 0.2;
  }
  Touch(3, "ended", vault[0].get<double>(), vault[1].get<double>());
  ASSERT_TRUE(climbing) << "the vault button starts a vault over the traversable cover";
  Step(90);
  const Json landed = Player()["position"];
  EXPECT_LT(side(landed), 0) << "the player is on the far side of the sofa";
  EXPECT_NEAR(landed[1].get<double>(), 0, 0.05) << "and back on the floor";
  int climbs = 0;
  const Json social = Run({{"cmd", "social_events"}});
  for (const Json& e : social["events"]) climbs += e["tag"] == "Climb Skill";
  EXPECT_EQ(climbs, 1) << "the vault is the player's climb skill";
}

}  // namespace
}  // namespace lc
