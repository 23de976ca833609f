/*
 * Checks stored preferences by writing them through one SaveDatabase, closing it, and reading them
 * back through a second one opened on the same folder. The inner braces end the first session:
 * Preferences is built on the database and declared after it, so it is destroyed first and the
 * database closes next. TempDir comes before both and outlives them. The last test replaces the
 * orderly close with a killed child process, to pin down what is on disk at the moment a call
 * returns.
 */
#include "engine/store/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/store/event_log.h"
#include "store_test_support.h"

namespace lc::store {
namespace {

using testing::OpenDatabase;
using testing::TempDir;

TEST(PreferencesTest, ValuesSurviveReopen) {
  TempDir dir;
  // The length is given because the constructor would otherwise stop at the NUL and store just
  // "a".
  const std::string withNul("a\0b", 3);
  {
    auto db = OpenDatabase(dir.path());
    ASSERT_TRUE(db);
    Preferences prefs(*db);
    prefs.SetInt("min", std::numeric_limits<int>::min());
    prefs.SetInt("max", std::numeric_limits<int>::max());
    prefs.SetInt("overwritten", 1);
    prefs.SetInt("overwritten", 2);
    prefs.SetString("empty", "");
    prefs.SetString("unicode", "Überlebende — 生存者");
    prefs.SetString("nul", withNul);
    prefs.SetString("", "empty key");
  }
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  Preferences prefs(*db);
  EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(prefs.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(prefs.GetInt("overwritten"), 2);
  // An empty string is a stored value: the key exists, and the read gives "" and not the caller's
  // default.
  EXPECT_TRUE(prefs.HasKey("empty"));
  EXPECT_EQ(prefs.GetString("empty", "default"), "");
  EXPECT_EQ(prefs.GetString("unicode"), "Überlebende — 生存者");
  EXPECT_EQ(prefs.GetString("nul"), withNul);
  EXPECT_EQ(prefs.GetString(""), "empty key");
  EXPECT_FALSE(prefs.HasKey("never set"));
  EXPECT_EQ(prefs.GetInt("never set", 42), 42);
}

TEST(PreferencesTest, FloatsComeBackBitForBitAfterReopen) {
  // These are values that a decimal or narrowed round trip tends to lose: 16777216 is 2^24, where
  // floats stop holding each whole number, and denorm_min is the smallest positive float.
  const float values[] = {0.1f,
                          -0.0f,
                          1.0f / 3.0f,
                          16777216.0f,
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::infinity()};
  TempDir dir;
  {
    auto db = OpenDatabase(dir.path());
    ASSERT_TRUE(db);
    Preferences prefs(*db);
    for (std::size_t i = 0; i < std::size(values); ++i)
      prefs.SetFloat("f" + std::to_string(i), values[i]);
    // NaN is kept out of the table because its exact bits are not compared, just that it is still
    // NaN.
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  }
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  Preferences prefs(*db);
  // Comparing bits tells -0.0f from 0.0f, which == would call equal. The default 7.0f is not in
  // the table, so a lost key fails too.
  for (std::size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.GetFloat("f" + std::to_string(i), 7.0f)),
              std::bit_cast<std::uint32_t>(values[i]))
        << values[i];
  EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
}

// A read as the wrong kind returns the caller's default, with one exception: GetFloat parses
// numeric text, so "5" gives 5.0f while "loud" gives -1.0f. GetInt does not do this, and an int is
// not widened to a float either.
TEST(PreferencesTest, ReadingTheOtherKindGivesTheDefault) {
  TempDir dir;
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  Preferences prefs(*db);
  prefs.SetInt("number", 5);
  prefs.SetString("text", "5");
  prefs.SetString("word", "loud");
  prefs.SetFloat("float", 2.5f);

  EXPECT_EQ(prefs.GetString("number", "default"), "default");
  EXPECT_EQ(prefs.GetFloat("number", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetInt("text", -1), -1);
  EXPECT_EQ(prefs.GetInt("float", -1), -1);
  EXPECT_EQ(prefs.GetFloat("word", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetFloat("text", -1.0f), 5.0f);  // any text that is a number reads as one

  // A key changes kind when set as the other kind, and keeps it across reopen.
  prefs.SetString("number", "now text");
  db.reset();
  db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  // A new object is needed here, as prefs was built on the database that has just been closed.
  Preferences reopened(*db);
  EXPECT_EQ(reopened.GetInt("number", -1), -1);
  EXPECT_EQ(reopened.GetString("number"), "now text");
}

TEST(PreferencesTest, DeletesAreWrittenThrough) {
  TempDir dir;
  {
    auto db = OpenDatabase(dir.path());
    ASSERT_TRUE(db);
    Preferences prefs(*db);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.DeleteKey("a");
    // Deleting a key that was never set must pass without disturbing the others; "b" is checked
    // after the reopen.
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.HasKey("a"));
  }
  {
    auto db = OpenDatabase(dir.path());
    ASSERT_TRUE(db);
    Preferences prefs(*db);
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("b"), 2);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    prefs.SetInt("c", 3);  // still usable after a wipe
  }
  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  Preferences prefs(*db);
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_EQ(prefs.GetInt("c"), 3);
}

TEST(PreferencesTest, ASetSurvivesTheProcessBeingKilledTheMomentItReturns) {
  TempDir dir;
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  // The child avoids ASSERT macros: a failed one would return from the test body, and the child
  // would go on running the remaining tests as a second copy of the parent.
  if (child == 0) {
    // No destructors, no close, no checkpoint: only what is on disk when Set returns.
    SaveDatabase::OpenResult opened = SaveDatabase::Open(dir.path());
    // _exit skips exit handlers and the flushing of stdio buffers inherited from the parent. The
    // code 2 shows up in the "child status" message below.
    if (!opened) ::_exit(2);
    Preferences prefs(*opened.database);
    prefs.SetInt("volume", 7);
    prefs.SetString("name", "kept");
    EventLog events(*opened.database);
    events.AppendAnalytics("flushed", "{}", 1.0);
    events.Flush();
    // This row is queued after the Flush and must be gone later, which shows that Flush is what
    // writes events, not the append.
    events.AppendAnalytics("still queued", "{}", 2.0);
    ::kill(::getpid(), SIGKILL);
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child that failed to open its save exits normally with 2, so this stops the test before it
  // reads a folder that was never filled.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  auto db = OpenDatabase(dir.path());
  ASSERT_TRUE(db);
  Preferences prefs(*db);
  EXPECT_EQ(prefs.GetInt("volume"), 7);
  EXPECT_EQ(prefs.GetString("name"), "kept");
  EventLog events(*db);
  std::vector<AnalyticsRow> rows = events.AnalyticsSince(0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "flushed");
}

}  // namespace
}  // namespace lc::store
