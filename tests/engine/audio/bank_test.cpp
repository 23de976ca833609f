#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "tests/engine/audio/audio_test_support.h"

namespace lc::audio::testing {
namespace {

struct BadBank {
  const char* name;
  const char* json;
  const char* says;  // the entry and what is wrong
  // GoogleTest finds this friend by argument lookup and prints the case's name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const BadBank& b, std::ostream* os) { *os << b.name; }
};

// SetUp has loaded the test bank before the body runs, so SFX and Beep are already taken when the
// bad bank arrives.
class MalformedBank : public AudioEngineTest, public ::testing::WithParamInterface<BadBank> {};

TEST_P(MalformedBank, IsRefusedNamingFileAndEntryAndChangesNothing) {
  WriteText(dir() / "bad.json", GetParam().json);
  std::string error;
  EXPECT_FALSE(engine().LoadBank(dir() / "bad.json", error));
  EXPECT_NE(error.find("bad.json:"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
  EXPECT_FALSE(engine().HasEvent("event:/Fine")) << "a bad bank adds nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Audio, MalformedBank,
    ::testing::Values(
        BadBank{"NotJson", R"({"events": {"Fine": )", "bad.json:1:21: syntax error"},
        BadBank{"NotAnObject", R"([1, 2])", "expected an object"},
        BadBank{"UnknownSection", R"({"event": {}})", "unknown section \"event\""},
        BadBank{
            "UnknownField",
            R"({"events": {"Fine": {"samples": ["tone.wav"]}, "Shot": {"samples": ["tone.wav"], "volum": 1}}})",
            "events.Shot: unknown field \"volum\""},
        BadBank{"WrongType", R"({"events": {"Shot": {"samples": "tone.wav"}}})",
                "events.Shot: samples: expected a list"},
        BadBank{"NoSamples", R"({"events": {"Shot": {"samples": []}}})",
                "events.Shot: needs at least one sample"},
        BadBank{"PitchOutOfRange", R"({"events": {"Shot": {"samples": ["a.wav"], "pitch": 0}}})",
                "events.Shot: pitch 0 is outside (0, 4]"},
        BadBank{
            "FarBeforeNear",
            R"({"events": {"Shot": {"samples": ["a.wav"], "minDistance": 5, "maxDistance": 2}}})",
            "events.Shot: maxDistance 2 is outside [5"},
        BadBank{"PrefixedName", R"({"events": {"event:/Shot": {"samples": ["a.wav"]}}})",
                "without its \"event:/\""},
        BadBank{
            "UnknownBus",
            R"({"events": {"Fine": {"samples": ["tone.wav"]}, "Shot": {"samples": ["a.wav"], "bus": "FX"}}})",
            "events.Shot: \"FX\" is not a bus"},
        BadBank{"ParentLoop", R"({"buses": {"A": {"parent": "B"}, "B": {"parent": "A"}}})",
                "buses.A: parent \"B\" is not a bus"},
        BadBank{"BusAlreadyLoaded", R"({"buses": {"SFX": {}}})",
                "buses.SFX: a bus of that name is already loaded"},
        BadBank{
            "EventAlreadyLoaded",
            R"({"events": {"Fine": {"samples": ["tone.wav"]}, "Beep": {"samples": ["tone.wav"]}}})",
            "events.Beep: an event of that name is already loaded"},
        BadBank{"SnapshotBus", R"({"snapshots": {"Duck": {"buses": {"FX": {"volume": 0.5}}}}})",
                "snapshots.Duck: buses.FX: not a bus"},
        BadBank{"SnapshotLowpass", R"({"snapshots": {"Duck": {"buses": {"SFX": {"lowpass": 5}}}}})",
                "snapshots.Duck: buses.SFX: lowpass 5 is outside [10, 22050]"},
        BadBank{"SnapshotWithoutBuses", R"({"snapshots": {"Duck": {}}})",
                "snapshots.Duck: needs \"buses\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioEngineTest, MissingSampleIsAWarningAndTheEventPlaysWithoutIt) {
  WriteText(dir() / "gaps.json", R"({"buses": {"FX": {"parent": "SFX"}}, "events": {
    "Half": {"samples": ["gone.wav", "tone.wav"], "bus": "FX"},
    "Silent": {"samples": ["gone.wav"]}}})");
  // Taken before the load, so lines logged by SetUp's own load are left out.
  const auto since = log::NextIndex();
  std::string error;
  ASSERT_TRUE(engine().LoadBank(dir() / "gaps.json", error)) << error;
  std::string warnings;
  for (const auto& line : log::Since(since))
    if (line.level == log::Level::Warn) warnings += line.text + "\n";
  EXPECT_NE(warnings.find("gaps.json: events.Half: sample \"gone.wav\""), std::string::npos)
      << warnings;
  EXPECT_NE(warnings.find("events.Silent: no sample can be played"), std::string::npos) << warnings;

  // Half lists two samples, one of them missing. Repeated plays give a leftover entry for gone.wav
  // more chances to be picked, and each play must still succeed.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(engine().PlayOneShot("event:/Half"), AudioResult::Ok);
  EXPECT_EQ(engine().PlayOneShot("event:/Silent"), AudioResult::NoSample);
  // Silent was asked for last but got no sample, so the latest recorded play is still Half's. Its
  // bus FX hangs under SFX, which came with the test bank.
  EXPECT_EQ(LastPlay().bus, "bus:/FX") << "a bus may hang under one from another bank";
}

// OpenAL does not position multi-channel buffers, so a spatial event has to hand over a single
// channel. Both events use the same file, which leaves the spatial flag as the only difference.
TEST_F(AudioEngineTest, StereoSamplesOfSpatialEventsAreMixedToMono) {
  WriteTone(dir() / "wide.wav", 300, 0.2f, 2);
  WriteText(dir() / "wide.json", R"({"events": {
    "Wide2D": {"samples": ["wide.wav"]}, "Wide3D": {"samples": ["wide.wav"], "spatial": true}}})");
  std::string error;
  ASSERT_TRUE(engine().LoadBank(dir() / "wide.json", error)) << error;
  engine().PlayOneShot("event:/Wide2D");
  // The record entry names the voice, the voice's start data names the buffer, and the buffer
  // shows the PCM the backend was really given.
  EXPECT_EQ(null().buffer(null().voice(LastPlay().voice).start.buffer).channels, 2);
  engine().PlayOneShot("event:/Wide3D", Vec3{1, 0, 0});
  EXPECT_EQ(null().buffer(null().voice(LastPlay().voice).start.buffer).channels, 1);
}

// The game's own bank: every event the game plays is there and loads without a warning.
TEST(GameBank, HoldsEveryEventTheGamePlays) {
  AudioEngine engine(std::make_unique<NullAudioBackend>());
  auto& null = static_cast<NullAudioBackend&>(engine.backend());
  const auto since = log::NextIndex();
  std::string error;
  ASSERT_TRUE(
      engine.LoadBank(std::filesystem::path(LC_SOURCE_DIR) / "content/audio/banks.json", error))
      << error;

  const char* const effects2D[] = {"click"};
  const char* const effects3D[] = {"Shot",           "PistolShot",
                                   "RifleShot",      "Assault RifleShot",
                                   "EjectLeaver",    "RechamberLeaver",
                                   "GunClick",       "Ricochet",
                                   "Critical",       "Land",
                                   "Dodge",          "DodgeExit",
                                   "ComboReset",     "PlayerFootsteps",
                                   "EnemyFootsteps", "Hit",
                                   "Jump",           "Death"};
  const char* const songs[] = {"ClubBeat", "MenuTheme", "TenseTheme"};
  for (const char* name : effects2D) {
    EXPECT_EQ(engine.PlayOneShot("event:/" + std::string(name)), AudioResult::Ok) << name;
    EXPECT_EQ(null.record().back().bus, "bus:/SFX/UI") << name;
  }
  for (const char* name : effects3D) {
    EXPECT_EQ(engine.PlayOneShot("event:/" + std::string(name), Vec3{2, 0, 2}), AudioResult::Ok)
        << name;
    EXPECT_TRUE(null.record().back().positioned) << name << " is not spatial";
    EXPECT_EQ(null.record().back().bus, "bus:/SFX/Game") << name;
  }
  for (const char* name : songs) {
    EventInstance song = engine.CreateInstance("event:/" + std::string(name));
    EXPECT_EQ(song.Start(), AudioResult::Ok) << name;  // streams load here
    EXPECT_EQ(null.record().back().bus, "bus:/Music") << name;
    const PcmView& pcm = null.buffer(null.voice(null.record().back().voice).start.buffer);
    EXPECT_GE(double(pcm.frames) / pcm.sampleRate, 30) << name;
    song.Release();
  }
  EXPECT_TRUE(engine.HasSnapshot("snapshot:/Pause"));
  EXPECT_TRUE(engine.HasSnapshot("snapshot:/BulletTime"));
  for (const auto& line : log::Since(since)) EXPECT_LT(line.level, log::Level::Warn) << line.text;
}

}  // namespace
}  // namespace lc::audio::testing
