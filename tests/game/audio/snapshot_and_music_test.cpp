#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/audio/audio_manager.h"
#include "game/audio/audio_snapshot_manager.h"
#include "game/audio/music_manager.h"
#include "tests/game/audio/audio_game_test.h"

namespace lc::test {
namespace {

using AudioSnapshotManagerTest = AudioGameTest;

TEST_F(AudioSnapshotManagerTest, MadeStoppedThenStartsAndStopsAtOnce) {
  audio::EventInstance song = AudioManager::Instance().GetEventInstance("ClubBeat");
  song.Start();
  const int music = Plays().back().voice;
  // The undisturbed gain is the yardstick for both the ducking and the full return.
  const float full = null().voice(music).mix.gain;

  GameObject& holder = world().CreateObject("PauseSnapshot");
  auto& pause = holder.AddComponent<AudioSnapshotManager>();
  pause.snapshotName = "Pause";
  Step();
  EXPECT_FALSE(pause.IsPlaying());
  EXPECT_TRUE(Recorded(audio::RecordKind::SnapshotStart).empty());

  pause.Play();
  EXPECT_TRUE(pause.IsPlaying());
  EXPECT_LT(null().voice(music).mix.gain, full) << "ducked in the same call";
  pause.Stop();
  EXPECT_FALSE(pause.IsPlaying());
  EXPECT_FLOAT_EQ(null().voice(music).mix.gain, full) << "no fade-out";
  EXPECT_EQ(null().voice(music).mix.lowpassHz, 0);
  const auto stops = Recorded(audio::RecordKind::SnapshotStop, "snapshot:/Pause");
  ASSERT_EQ(stops.size(), 1u);
  // Start and stop carry the same frame number, since no Step runs between them.
  EXPECT_EQ(stops[0].frame, Recorded(audio::RecordKind::SnapshotStart)[0].frame);
}

TEST_F(AudioSnapshotManagerTest, GoingAwayStopsItAndAnEarlyPlayIsNotLost) {
  GameObject& holder = world().CreateObject("BulletTime");
  auto& slowMo = holder.AddComponent<AudioSnapshotManager>();
  slowMo.snapshotName = "BulletTime";
  // Playing early makes the instance before the first frame does. If that frame made another, the
  // playing one would be lost and could not be stopped.
  slowMo.Play();  // before its first frame, as a first-frame pause would
  EXPECT_TRUE(slowMo.IsPlaying());
  Step();
  EXPECT_TRUE(slowMo.IsPlaying()) << "the first frame keeps the instance it has";

  world().Destroy(holder);
  Step();
  ASSERT_EQ(Recorded(audio::RecordKind::SnapshotStop, "snapshot:/BulletTime").size(), 1u);
  // A new shot shows whether the snapshot still bends the mix after its holder is gone.
  AudioManager::Instance().Play3DSound("Shot", Vec3{0});
  EXPECT_GT(Plays().back().pitch, 0.9f) << "the slow-motion pitch is gone";
}

struct SongCase {
  const char* name;
  std::vector<std::string> songs;
  // Compared as a whole set, so both a missing song and an unexpected one fail.
  std::set<std::string> chosen;  // every song that must come up, and nothing else
  friend void PrintTo(const SongCase& c, std::ostream* os) { *os << c.name; }
};

class MusicChoice : public AudioGameTest, public ::testing::WithParamInterface<SongCase> {};

TEST_P(MusicChoice, EverySongOfTheListCanComeUp) {
  std::set<std::string> seen;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Random::InitState(seed);
    null().ClearRecord();
    GameObject& go = world().CreateObject("Music");
    go.AddComponent<MusicManager>().songs = GetParam().songs;
    Step();
    for (const auto& e : Plays()) seen.insert(std::string(e.path.substr(7)));
    world().Destroy(go);
    Step();
    const auto stops = Recorded(audio::RecordKind::Stop);
    EXPECT_EQ(stops.size(), Plays().size()) << "stopped at once when it goes";
    for (const auto& s : stops) EXPECT_EQ(s.reason, audio::StopReason::Stopped);
  }
  EXPECT_EQ(seen, GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, MusicChoice,
    ::testing::Values(SongCase{"OneSong", {"TenseTheme"}, {"TenseTheme"}},
                      SongCase{"TwoSongs", {"ClubBeat", "MenuTheme"}, {"ClubBeat", "MenuTheme"}},
                      SongCase{"ThreeSongs",
                               {"ClubBeat", "MenuTheme", "TenseTheme"},
                               {"ClubBeat", "MenuTheme", "TenseTheme"}},
                      SongCase{"NoSongs", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::test
