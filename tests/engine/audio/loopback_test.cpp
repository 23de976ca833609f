// Real mixing through OpenAL Soft's loopback device: rendered samples show the panning,
// attenuation, mute and filtering the engine asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/openal_backend.h"
#include "tests/engine/audio/audio_test_support.h"

namespace lc::audio::testing {
namespace {

// Holds one level per channel. total() is the plain sum of the two, meant for comparing one render
// with another.
struct Levels {
  double left = 0, right = 0;
  double total() const { return left + right; }
};

// Nothing here runs in real time: the device moves on only when Render pulls frames, and the tests
// move the engine's clock by calling Update, so results do not depend on the machine's speed.
class Loopback : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;

  void SetUp() override {
    ::setenv("ALSOFT_DRIVERS", "null", 0);  // no probing of real outputs
    WriteTone(dir_.path() / "low.wav", 500, 1.0f);
    WriteTone(dir_.path() / "high.wav", 8000, 1.0f);
    WriteText(dir_.path() / "bank.json", R"({
      "buses": { "SFX": {} },
      "snapshots": { "Muffle": { "buses": { "SFX": { "lowpass": 500 } } } },
      "events": {
        "Tone": { "samples": ["low.wav"], "bus": "SFX", "spatial": true, "maxDistance": 100 },
        "Hiss": { "samples": ["high.wav"], "bus": "SFX" } } })");
    std::string error;
    auto backend = OpenAlBackend::OpenLoopback(8, kRate, error);
    // A skip in SetUp keeps the test body from running, so engine_ is not used while null.
    if (!backend) GTEST_SKIP() << error;
    device_ = backend.get();
    engine_ = std::make_unique<AudioEngine>(std::move(backend));
    ASSERT_TRUE(engine_->LoadBank(dir_.path() / "bank.json", error)) << error;
  }

  // RMS of each channel over the next tenth of a second.
  Levels Render() {
    // Stereo and interleaved: 2 * 44100 / 10 is 8820 floats, which is 4410 frames with left at
    // even and right at odd indexes.
    std::vector<float> out(2 * kRate / 10);
    device_->Render(out.data(), kRate / 10);
    Levels l;
    for (std::size_t i = 0; i < out.size(); i += 2) {
      l.left += double(out[i]) * out[i];
      l.right += double(out[i + 1]) * out[i + 1];
    }
    // Half the vector's size is the number of frames, so each channel's sum is divided by 4410.
    l.left = std::sqrt(l.left / (out.size() / 2));
    l.right = std::sqrt(l.right / (out.size() / 2));
    return l;
  }

  Levels PlayAndRender(std::string_view path, std::optional<Vec3> position) {
    Render();  // whatever played before has ended or is dropped below
    EXPECT_EQ(engine_->PlayOneShot(path, position), AudioResult::Ok);
    const Levels l = Render();
    // Only a tenth of the 1 s tone has been rendered. Without moving the engine 2 s on, the voice
    // would still be there to mix into the next measurement.
    engine_->Update(2);  // ends it
    return l;
  }

  AudioEngine& engine() { return *engine_; }

 private:
  TempDir dir_;
  OpenAlBackend* device_ = nullptr;
  std::unique_ptr<AudioEngine> engine_;
};

TEST_F(Loopback, SoundsArePannedTowardTheirSideOfTheListener) {
  engine().SetListener({0, 0, 0}, Quat{1, 0, 0, 0});  // facing +Z
  const Levels right = PlayAndRender("event:/Tone", Vec3{5, 0, 0});
  EXPECT_GT(right.right, 2 * right.left);
  const Levels left = PlayAndRender("event:/Tone", Vec3{-5, 0, 0});
  EXPECT_GT(left.left, 2 * left.right);

  engine().SetListener({0, 0, 0}, QuatFromEuler({0, 180, 0}));  // turned round: +X is on the left
  // Same world position as the first sound, so the swapped sides can only come from the listener's
  // rotation.
  const Levels behind = PlayAndRender("event:/Tone", Vec3{5, 0, 0});
  EXPECT_GT(behind.left, 2 * behind.right);
}

TEST_F(Loopback, FartherSoundsAreQuieter) {
  // The listener stands away from the origin on purpose. Measured from it the sounds are 2 and 8
  // units away, a ratio of 4; measured from the origin they would be about 15.6 and 20.6, a ratio
  // near 1.3, and the test would fail.
  engine().SetListener({10, 0, 10}, Quat{1, 0, 0, 0});
  const Levels near = PlayAndRender("event:/Tone", Vec3{10, 0, 12});
  const Levels far = PlayAndRender("event:/Tone", Vec3{10, 0, 18});
  // Inverse distance from 1 unit: 1/2 against 1/8.
  EXPECT_NEAR(near.total() / far.total(), 4, 0.5);
  const Levels unplaced = PlayAndRender("event:/Tone", std::nullopt);
  EXPECT_GT(unplaced.total(), near.total()) << "no position: heard at the listener";
}

TEST_F(Loopback, MutedBusIsSilentAndSnapshotFiltersAreHeard) {
  const double open = PlayAndRender("event:/Hiss", std::nullopt).total();
  // Without an audible baseline, the mute check below would pass on plain silence.
  ASSERT_GT(open, 0.01);
  engine().GetBus("bus:/SFX").SetMute(true);
  EXPECT_LT(PlayAndRender("event:/Hiss", std::nullopt).total(), 1e-6);
  engine().GetBus("bus:/SFX").SetMute(false);

  // Hiss is an 8000 Hz tone, far above the snapshot's 500 Hz cutoff, so the filter takes away most
  // of it.
  EventInstance muffle = engine().CreateInstance("snapshot:/Muffle");
  muffle.Start();
  EXPECT_LT(PlayAndRender("event:/Hiss", std::nullopt).total(), 0.3 * open);
  muffle.Stop();
  // Stopping the snapshot must bring the level back to within 5 percent, so no trace of the filter
  // stays on the bus.
  EXPECT_NEAR(PlayAndRender("event:/Hiss", std::nullopt).total(), open, 0.05 * open);
}

// The default device (OpenAL's null driver in tests): it opens, plays, and its once-a-second
// connection check finds it still there.
TEST(DefaultDevice, OpensPlaysAndStaysConnected) {
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  std::string error;
  auto backend = OpenAlBackend::OpenDefault(4, error);
  if (!backend) GTEST_SKIP() << error;
  OpenAlBackend* device = backend.get();
  TempDir dir;
  WriteTone(dir.path() / "t.wav", 440, 0.2f);
  WriteText(dir.path() / "b.json", R"({"events": {"T": {"samples": ["t.wav"], "spatial": true}}})");
  AudioEngine engine(std::move(backend));
  ASSERT_TRUE(engine.LoadBank(dir.path() / "b.json", error)) << error;
  EXPECT_EQ(engine.voicesInUse(), 0);
  EXPECT_EQ(engine.PlayOneShot("event:/T", Vec3{1, 0, 1}), AudioResult::Ok);
  // 1.1 s is long enough both for the once-a-second check and for the 0.2 s tone to end, so the
  // voice count is back at zero below.
  engine.Update(1.1f);
  EXPECT_FALSE(device->deviceLost());
  EXPECT_EQ(engine.voicesInUse(), 0);
}

}  // namespace
}  // namespace lc::audio::testing
