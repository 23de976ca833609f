/*
 * Warms up the drawn Showcase scene for 60 frames, then requires the next 60 to make no heap
 * allocation. Anything made on first use, the blur target included, has to be in place before the
 * count is taken.
 */
#include "engine/data/content.h"
#include "engine/data/scene_manager.h"
#include "tests/support/allocation_counter.h"
#include "tests/engine/render/gl_test_window.h"

namespace lc {
namespace {

class WindowAllocationTest : public test::GlWindowTest {};

TEST_F(WindowAllocationTest, ADrawnFrameOfTheShowcaseAllocatesNothingOnceWarm) {
  data::Content::Current().SetRoot(LC_SOURCE_DIR "/content");
  data::SceneManager scenes(world());
  Open();
  std::string error;
  ASSERT_TRUE(scenes.LoadSceneNow("Showcase", error)) << error;
  PostEffects::Current().focusBlur = 0.5f;  // the blur's target is made once, too
  for (int i = 0; i < 60; ++i) window_->StepFrame();
  // A negative count means that counting is unavailable, so the test is skipped rather than
  // passing on a meaningless difference.
  if (test::AllocationCount() < 0) GTEST_SKIP() << "allocations are not counted in this build";
  const long before = test::AllocationCount();
  for (int i = 0; i < 60; ++i) window_->StepFrame();
  EXPECT_EQ(test::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace lc
