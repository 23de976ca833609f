#include "engine/store/event_log.h"

#include <gtest/gtest.h>

#include "store_test_support.h"
#include "tests/engine/core/alloc_counter.h"

namespace lc::store {
namespace {

using testing::OpenDatabase;
using testing::TempDir;

TEST(EventLogTest, FlushKeepsAppendOrderAndReadersReturnOnlyNewerIds) {
  TempDir dir;
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  EventLog events(*db);
  events.AppendAnalytics("match_start", R"({"level":1})", 0.5);
  events.AppendSocial("share", "score 100", "after the first wave", 1.0);
  events.AppendAnalytics("shot", R"({"weapon":"pistol","hit":true})", 1.25);
  events.AppendAnalytics("pause", "", 2.0);
  events.AppendSocial("invite", "", "", 3.0);
  EXPECT_TRUE(events.Flush());

  std::vector<AnalyticsRow> analytics = events.AnalyticsSince(0);
  ASSERT_EQ(analytics.size(), 3u);
  EXPECT_EQ(analytics[0].name, "match_start");
  EXPECT_EQ(analytics[0].data, R"({"level":1})");
  EXPECT_EQ(analytics[0].time, 0.5);
  EXPECT_EQ(analytics[1].name, "shot");
  EXPECT_EQ(analytics[1].data, R"({"weapon":"pistol","hit":true})");
  EXPECT_EQ(analytics[2].data, "{}");  // the column is JSON: no parameters is an empty object
  EXPECT_LT(analytics[0].id, analytics[1].id);
  EXPECT_LT(analytics[1].id, analytics[2].id);

  std::vector<AnalyticsRow> newer = events.AnalyticsSince(analytics[0].id);
  ASSERT_EQ(newer.size(), 2u);
  EXPECT_EQ(newer[0].name, "shot");
  EXPECT_TRUE(events.AnalyticsSince(analytics[2].id).empty());

  std::vector<SocialRow> social = events.SocialSince(0);
  ASSERT_EQ(social.size(), 2u);
  EXPECT_EQ(social[0].tag, "share");
  EXPECT_EQ(social[0].content, "score 100");
  EXPECT_EQ(social[0].description, "after the first wave");
  EXPECT_EQ(social[1].tag, "invite");
  EXPECT_EQ(social[1].time, 3.0);
}

TEST(EventLogTest, ReadersFlushFirstAndTheDestructorFlushes) {
  TempDir dir;
  {
    auto db = OpenDatabase(dir.path());
    ASSERT_TRUE(db);
    EventLog events(*db);
    events.AppendAnalytics("a", "{}", 1.0);
    EXPECT_EQ(events.AnalyticsSince(0).size(), 1u);
    events.AppendAnalytics("b", "{}", 2.0);
    events.AppendSocial("s", "c", "d", 2.0);
  }
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  EventLog events(*db);
  std::vector<AnalyticsRow> analytics = events.AnalyticsSince(0);
  ASSERT_EQ(analytics.size(), 2u);
  EXPECT_EQ(analytics[1].name, "b");
  EXPECT_EQ(events.SocialSince(0).size(), 1u);
}

TEST(EventLogTest, ReusedQueueSlotsCarryNothingOverBetweenFrames) {
  TempDir dir;
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  EventLog events(*db);
  // A burst larger than the reserved queue, with long strings, then a short frame that reuses
  // the first slots.
  for (int i = 0; i < 600; ++i)
    events.AppendAnalytics("burst_event_with_a_long_name_" + std::to_string(i),
                           R"({"padding":")" + std::string(64, 'x') + R"("})", i);
  ASSERT_TRUE(events.Flush());
  events.AppendAnalytics("s", R"({"n":1})", 1000.0);
  events.AppendAnalytics("t", "", 1001.0);
  ASSERT_TRUE(events.Flush());
  EXPECT_TRUE(events.Flush());  // nothing queued: nothing written twice

  std::vector<AnalyticsRow> rows = events.AnalyticsSince(0);
  ASSERT_EQ(rows.size(), 602u);
  EXPECT_EQ(rows[599].name, "burst_event_with_a_long_name_599");
  EXPECT_EQ(rows[600].name, "s");
  EXPECT_EQ(rows[600].data, R"({"n":1})");
  EXPECT_EQ(rows[601].name, "t");
  EXPECT_EQ(rows[601].data, "{}");
  EXPECT_EQ(rows[601].time, 1001.0);
}

// A match writes its frame's events in every frame that has any. Once the first few frames have
// sized everything, that costs no heap allocation: the transaction statements are prepared once,
// and SQLite's blocks and pages come from the store's own memory. (The log's checkpoint, once
// per thousand pages written, is not in these 400 frames.)
TEST(EventLogTest, WritingEachFramesEventsAllocatesNothingOnceWarm) {
  if (!lc::test::AllocCounter::Available()) GTEST_SKIP() << "a sanitizer owns the allocator";
  TempDir dir;
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  EventLog events(*db);
  const auto frame = [&](int i) {
    events.AppendAnalytics("semiAutoShotHit",
                           R"js({"coordinates":"(1.0, 0.0, -3.0)","critical":"False"})js", i);
    if (i % 3 == 0) events.AppendSocial("Enemy Death", "+1", "An enemy was dead!", i);
    return events.Flush();
  };
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(frame(i));
  lc::test::AllocCounter counter;
  for (int i = 100; i < 500; ++i) ASSERT_TRUE(frame(i));
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(events.AnalyticsSince(0).size(), 500u);
}

}  // namespace
}  // namespace lc::store
