// Sounds are played from the frame: once the banks are loaded, plays, stops, bus and snapshot
// changes and the engine's update must not touch the heap. Counted by replacing operator new
// for this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/audio/audio_path.h"
#include "tests/engine/audio/audio_test_support.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Out of line: inlined into a caller, g++ takes the free() for a mismatch with new.
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  ::operator delete(p);
}

namespace lc::audio::testing {
namespace {

using PerFrame = AudioEngineTest;

TEST_F(PerFrame, PlayingStoppingAndMixingAllocateNothing) {
  MakeEngine(AudioEngine::Options{});
  EventInstance song = engine().CreateInstance("event:/Song");
  EventInstance pause = engine().CreateInstance("snapshot:/Pause");
  Bus sfx = engine().GetBus("bus:/SFX");
  song.Start();  // the stream loads at its first play, before the match
  song.Stop();

  const auto frame = [&](int i) {
    engine().PlayOneShot(AudioPath(kEventPrefix, "Step"), Vec3{float(i), 0, 1});
    engine().PlayOneShot(AudioPath(kEventPrefix, i % 2 ? "Varied" : "Beep"));
    if (i % 50 == 0) song.Start();
    if (i % 7 == 0) pause.Start();
    if (i % 7 == 3) pause.Stop();
    if (i % 11 == 0) sfx.SetMute(i % 22 == 0);
    engine().SetListener(Vec3{0, 0, float(i)}, Quat{1, 0, 0, 0});
    engine().Update(1.0f / 60);
  };
  for (int i = 0; i < 100; ++i) frame(i);  // warm: every voice has been stolen, logs said once
  counting = true;
  for (int i = 0; i < 2000; ++i) frame(i);  // the record fills and drops its oldest half too
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(null().droppedEntries(), 0u);
}

}  // namespace
}  // namespace lc::audio::testing
