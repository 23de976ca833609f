// The lastcall program as a person or a QA script runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"

namespace {

struct Result {
  int status = -1;  // the exit code; -1 when the program did not exit normally (a crash)
  std::string output;
};

// Runs the program through the shell and returns its exit code with everything it printed. `args`
// goes into the command unquoted, so callers put single quotes round paths; `input`, when given,
// becomes the program's standard input.
Result RunLastCall(const std::string& args, const std::string& input = "") {
  // One save folder per test: CTest runs them side by side.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Built from test name and process id, so several runs within one test share a save folder and a
  // later run sees what an earlier one saved.
  const auto data = std::filesystem::temp_directory_path() /
                    (std::string("lc-cli-") + test->name() + "-" + std::to_string(::getpid()));
  // Static, so the folder lasts beyond this call and is removed when the test process exits. The
  // error_code overload keeps a failed removal from throwing out of the destructor.
  static const struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  } cleanup{data};
  // 2>&1 puts the log into the same stream as the replies, so tests search for a substring or pick
  // out lines instead of comparing the whole output.
  std::string cmd = "'" LC_LASTCALL "' " + args + " --data-dir '" + data.string() + "' 2>&1";
  // printf reads the input as its format and turns each backslash-n into a line break, which is
  // why callers write \\n. Input must therefore hold no single quote and no percent sign. The
  // program stays last in the pipeline, so the exit status is still its own.
  if (!input.empty()) cmd = "printf '" + input + "' | " + cmd;
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // The pipe is read to its end before pclose, since closing it early could kill a program that is
  // still writing and change its status.
  std::array<char, 4096> buf;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

const std::string kFixtures = "--content '" LC_FIXTURES_DIR "/cli'";

TEST(Cli, HelpAndVersion) {
  Result help = RunLastCall("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* flag : {"--headless", "--scene", "--frames", "--seconds", "--seed", "--fixed-dt",
                           "--data-dir", "--automation", "--autoplay", "--version"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
  EXPECT_EQ(RunLastCall("--version").status, 0);
  EXPECT_NE(RunLastCall("--no-such-flag").status, 0);
}

// Three kinds of bad content, an unknown field, broken JSON and a missing folder, must each end
// with exit code 2.
TEST(Cli, BadContentStopsWithAClearMessageAndNoCrash) {
  Result bad = RunLastCall("--headless " + kFixtures + " --scene UnknownField --frames 5");
  EXPECT_EQ(bad.status, 2) << bad.output;
  // The message has to lead to the mistake: file, object path, then component and field.
  EXPECT_NE(bad.output.find("UnknownField.json: /A: AnalyticsManager.sped: unknown field"),
            std::string::npos)
      << bad.output;
  Result json = RunLastCall("--headless " + kFixtures + " --scene BadJson --frames 5");
  EXPECT_EQ(json.status, 2);
  // For a syntax error the file name is followed by the line, here 3.
  EXPECT_NE(json.output.find("BadJson.json:3:"), std::string::npos) << json.output;
  Result missing = RunLastCall("--headless --content /nonexistent-content-dir --frames 5");
  EXPECT_EQ(missing.status, 2);
}

TEST(Cli, HeadlessRunSaysWhatItDid) {
  Result r = RunLastCall("--headless " + kFixtures + " --scene Plain --frames 30");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ran scene \"Plain\" headless: 30 frames"), std::string::npos)
      << r.output;
}

// Commands go in as one JSON object per line. The step reply is recognised by its frame number, 3
// after a step of three frames.
TEST(Cli, AutomationAnswersOneLinePerCommand) {
  Result r = RunLastCall("--automation " + kFixtures,
                         "{\"cmd\":\"load_scene\",\"name\":\"Plain\"}\\n{\"cmd\":\"step\","
                         "\"frames\":3}\\n{\"cmd\":\"quit\"}\\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("{\"frame\":3,\"ok\":true,"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// Cuts out the first "state " and the 16 characters after it, 22 in all. Without such a mark the
// result is empty, and two empty results would compare equal, so the caller first checks that one
// is not.
std::string StateOf(const std::string& output) {
  const auto at = output.find("state ");
  return at == std::string::npos ? std::string() : output.substr(at, 22);
}

TEST(Cli, SameSeedSameRunAndAReplayReproducesIt) {
  // Named after the process: other checkouts on this machine run the same test.
  const auto rec = std::filesystem::temp_directory_path() /
                   ("lc-cli-record-" + std::to_string(::getpid()) + ".jsonl");
  Result a = RunLastCall("--headless " + kFixtures +
                         " --scene Plain --frames 90 --seed 5 --record '" + rec.string() + "'");
  Result b = RunLastCall("--headless " + kFixtures + " --scene Plain --frames 90 --seed 5");
  // The replay takes the recorded seed: none is given.
  Result c =
      RunLastCall("--headless " + kFixtures + " --scene Plain --replay '" + rec.string() + "'");
  ASSERT_EQ(a.status, 0) << a.output;
  EXPECT_FALSE(StateOf(a.output).empty());
  EXPECT_EQ(StateOf(a.output), StateOf(b.output));
  EXPECT_EQ(StateOf(a.output), StateOf(c.output)) << c.output;
  EXPECT_NE(c.output.find("90 frames"), std::string::npos) << c.output;
  EXPECT_EQ(c.output.find("may play differently"), std::string::npos) << c.output;

  // A seed that contradicts the recording would play another match: refused.
  Result other = RunLastCall("--headless " + kFixtures + " --scene Plain --seed 6 --replay '" +
                             rec.string() + "'");
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.output.find("was recorded with --seed 5; --seed 6 would play another match"),
            std::string::npos)
      << other.output;

  // A recording of another build and content says so before it plays.
  std::string text;
  {
    std::ifstream in(rec);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  text = std::regex_replace(text, std::regex(R"("build":"[^"]*")"), R"("build":"0.0.1+0ld")");
  text = std::regex_replace(text, std::regex(R"("content":"[^"]*")"), R"("content":"0123")");
  std::ofstream(rec) << text;
  Result old =
      RunLastCall("--headless " + kFixtures + " --scene Plain --replay '" + rec.string() + "'");
  EXPECT_EQ(old.status, 0) << old.output;
  EXPECT_NE(old.output.find("recorded by build 0.0.1+0ld; this is build"), std::string::npos)
      << old.output;
  EXPECT_NE(old.output.find("recorded on other content (hash 0123"), std::string::npos)
      << old.output;
  EXPECT_LT(old.output.find("may play differently"), old.output.find("ran scene"));
  std::filesystem::remove(rec);
}

}  // namespace

namespace {

// Two rays from the origin in opposite directions: the one along +z meets the crate 4.5 units
// away, the one along -z meets nothing. A miss is still a successful command, so its reply has ok
// true.
TEST(Cli, AutomationRaycastHitsTheScenery) {
  Result r = RunLastCall("--automation " + kFixtures,
                         "{\"cmd\":\"load_scene\",\"name\":\"Box\"}\\n{\"cmd\":\"step\"}\\n"
                         "{\"cmd\":\"raycast\",\"origin\":[0,0,0],\"direction\":[0,0,1]}\\n"
                         "{\"cmd\":\"raycast\",\"origin\":[0,0,0],\"direction\":[0,0,-1]}\\n");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("\"distance\":4.5"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"path\":\"/Crate\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("{\"hit\":false,\"ok\":true}"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(Cli, AutomationScreenPointOfAnObjectInFrontOfTheCamera) {
  Result r = RunLastCall("--automation " + kFixtures,
                         "{\"cmd\":\"load_scene\",\"name\":\"Camera\"}\\n{\"cmd\":\"step\"}\\n"
                         "{\"cmd\":\"screen_point\",\"path\":\"/Target\"}\\n");
  EXPECT_EQ(r.status, 0) << r.output;
  // Straight ahead is the middle of the 540 x 960 screen, 10 units deep.
  EXPECT_NE(r.output.find("\"point\":[270.0,480.0,10.0]"), std::string::npos) << r.output;
}

}  // namespace

#include <stb_image.h>

namespace {

// The showcase through the game's own screenshot option: the 3D scene and, over it, the canvas
// with its title text and button.
TEST(Cli, ShowcaseScreenshotShowsTheSceneAndItsCanvas) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed: Mesa draws in software
  setenv("ALSOFT_DRIVERS", "null", 0);
  const lc::test::TestFolder folder("lc-cli");
  const auto shot = folder.path() / "showcase.png";
  std::filesystem::remove(shot);
  Result r =
      RunLastCall("--scene Showcase --screenshot '" + shot.string() + "' --screenshot-frame 20");
  ASSERT_EQ(r.status, 0) << r.output;
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(w, 540);
  ASSERT_EQ(h, 960);
  auto count = [&](int x0, int y0, int x1, int y1, auto&& test) {
    int found = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = pixels + 3 * (y * w + x);
        found += test(p[0], p[1], p[2]) ? 1 : 0;
      }
    return found;
  };
  // Rows counted from the top of the picture.
  const int pinkTitle =
      count(150, 100, 390, 150, [](int r, int g, int b) { return r > 200 && b > 150 && g < 140; });
  const int whiteLabel =
      count(170, 860, 370, 915, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
  const int litFloor = count(0, 300, 540, 700, [](int r, int g, int b) { return r + g + b > 120; });
  stbi_image_free(pixels);
  EXPECT_GT(pinkTitle, 200) << "the title text";
  EXPECT_GT(whiteLabel, 50) << "the button's label";
  EXPECT_GT(litFloor, 20000) << "the lit 3D scene";
  std::filesystem::remove(shot);
}

// The window takes the asked size by the pixel, whatever the display; a size it cannot take is
// refused before anything starts, with the reason.
TEST(Cli, WindowSizeSetsThePictureAndRefusesBadSizes) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  const lc::test::TestFolder folder("lc-cli");
  const auto shot = folder.path() / "sized.png";
  Result r = RunLastCall("--scene Showcase --window-size 300x500 --screenshot '" + shot.string() +
                         "' --screenshot-frame 2");
  ASSERT_EQ(r.status, 0) << r.output;
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(shot.string().c_str(), &w, &h, &n));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 500);
  r = RunLastCall("--scene Showcase --window-size 1080by1920");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("--window-size"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("WIDTHxHEIGHT"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// The real level through the driver: the match state names the scene, the armed player and the
// enemies the spawner has sent in.
TEST(Cli, AutomationStateOfTheRealLevel) {
  // 300 frames give the spawner time to send in an enemy before the state is asked for.
  Result r = RunLastCall(
      "--automation",
      "{\"cmd\":\"load_scene\",\"name\":\"Nightclub 1\"}\\n{\"cmd\":\"step\",\"frames\":300}\\n"
      "{\"cmd\":\"state\"}\\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // The state reply is found by its first key. Searching from the end skips the replies to
  // load_scene and step and the log lines mixed in with them.
  const auto line = r.output.substr(r.output.rfind("{\"enemies\""));
  EXPECT_NE(line.find("\"scene\":\"Nightclub 1\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"player\":{"), std::string::npos) << line;
  EXPECT_NE(line.find("\"clip\":30"), std::string::npos) << line;
  EXPECT_NE(line.find("\"rank\":"), std::string::npos) << "an enemy came in: " << line;
}

// The JSON lines of a run's output (standard error, merged in, holds the log).
std::vector<std::string> JsonLines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < output.size()) {
    const std::size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end == std::string::npos ? end : end - at);
    if (!line.empty() && line.front() == '{') lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// Four seconds come out as 240 frames, 60 to the second. Mode and difficulty are not passed, so
// the report shows the defaults.
TEST(Cli, AutoplayPlaysTheLevelAndEndsWithOneJsonLineThatTheSeedRepeats) {
  const std::string run =
      "--headless --autoplay --seconds 4 --seed 3 --content '" LC_CONTENT_DIR "'";
  const Result first = RunLastCall(run);
  ASSERT_EQ(first.status, 0) << first.output;
  const std::vector<std::string> lines = JsonLines(first.output);
  ASSERT_EQ(lines.size(), 1u) << first.output;
  const std::string& report = lines.front();
  for (const char* key : {"\"mode\":\"ALL_NIGHT\"", "\"difficulty\":\"EASY\"", "\"score\":",
                          "\"kills\":", "\"spawns\":", "\"matchTime\":", "\"frames\":240",
                          "\"frameMeanUs\":", "\"frameP99Us\":", "\"peakEnemies\":"})
    EXPECT_NE(report.find(key), std::string::npos) << key << " in " << report;
  // The same seed plays the same match; only the wall-clock figures differ.
  const std::regex wallClock(R"("frame(Mean|P99)Us":[-0-9.e+]+)");
  // This run shares the save folder with the first, so the match must come out the same whatever
  // the first one saved.
  const std::vector<std::string> again = JsonLines(RunLastCall(run).output);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(std::regex_replace(again.front(), wallClock, ""),
            std::regex_replace(report, wallClock, ""));
}

// Autoplay, a replay and the driver would each control the run, so a pair is refused with a
// non-zero status. /dev/null can be opened, so the replay is not turned down for a missing file.
TEST(Cli, AutoplayDoesNotMixWithAReplayOrTheDriver) {
  EXPECT_NE(RunLastCall("--headless --autoplay --automation").status, 0);
  EXPECT_NE(RunLastCall("--headless --autoplay --replay /dev/null").status, 0);
}

}  // namespace

namespace {

// The last "state hash at frame N: H" line of a run's log.
std::string LastStateHash(const std::string& output) {
  static const std::regex line(R"(state hash at frame \d+: [0-9a-f]{16})");
  std::string last;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
       it != std::sregex_iterator(); ++it)
    last = it->str();
  return last;
}

// The window steps the world at the fixed delta whatever the display does, so it plays the
// match headless plays for the same seed, input and screen: each replays the other's recording
// to the same state.
TEST(Cli, TheWindowAndHeadlessPlayTheSameMatch) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 0);
  const std::string content = " --content '" LC_CONTENT_DIR "'";
  const auto dir = std::filesystem::temp_directory_path();
  const auto headless = dir / ("lc-cli-headless-" + std::to_string(::getpid()) + ".jsonl");
  const auto window = dir / ("lc-cli-window-" + std::to_string(::getpid()) + ".jsonl");

  const Result a = RunLastCall("--headless --autoplay --seed 3 --frames 120 --record '" +
                               headless.string() + "'" + content);
  ASSERT_EQ(a.status, 0) << a.output;
  ASSERT_NE(LastStateHash(a.output).find("frame 120:"), std::string::npos) << a.output;
  const Result b = RunLastCall("--replay '" + headless.string() + "'" + content);
  ASSERT_EQ(b.status, 0) << b.output;
  EXPECT_EQ(LastStateHash(b.output), LastStateHash(a.output));

  // The window's own screen is fitted to the display: the headless replay takes it up.
  const Result c =
      RunLastCall("--autoplay --seed 3 --frames 120 --record '" + window.string() + "'" + content);
  ASSERT_EQ(c.status, 0) << c.output;
  const Result d = RunLastCall("--headless --replay '" + window.string() + "'" + content);
  ASSERT_EQ(d.status, 0) << d.output;
  EXPECT_NE(LastStateHash(c.output), "");
  EXPECT_EQ(LastStateHash(d.output), LastStateHash(c.output));
  std::filesystem::remove(headless);
  std::filesystem::remove(window);
}

TEST(Cli, WithoutADisplayTheWindowSaysSoInOneLine) {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
  const Result r = RunLastCall("--frames 10");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output,
            "lastcall: no display to open a window on; run with --headless (or set "
            "SDL_VIDEODRIVER=offscreen for a window that is drawn but not shown)\n");
}

}  // namespace

namespace {

// Nobody plays: the level's enemies end the match long before the run does.
TEST(Cli, AHeadlessRunThatOutlivesItsMatchSaysHowItEnded) {
  const Result r =
      RunLastCall("--headless --scene 'Nightclub 1' --seconds 120 --content '" LC_CONTENT_DIR "'");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(std::regex_search(
      r.output, std::regex(R"(the match ended after [0-9.]+ s of game time: the )"
                           R"(player was killed by /\w+ \d+; score -?\d+, \d+ kills?)")))
      << r.output;
}

}  // namespace

TEST(Cli, AutomationKeysWorkThePausePanelAsAKeyboardWould) {
  // Escape pauses, two Downs reach the effects row, Enter turns effects off; a bad key is refused.
  Result r = RunLastCall(
      "--automation",
      "{\"cmd\":\"load_scene\",\"name\":\"Nightclub 1\"}\\n{\"cmd\":\"step\",\"frames\":5}\\n"
      "{\"cmd\":\"key\",\"key\":\"Escape\"}\\n{\"cmd\":\"step\",\"frames\":1}\\n"
      "{\"cmd\":\"key\",\"key\":\"Down\"}\\n{\"cmd\":\"step\",\"frames\":1}\\n"
      "{\"cmd\":\"key\",\"key\":\"Down\"}\\n{\"cmd\":\"step\",\"frames\":1}\\n"
      "{\"cmd\":\"key\",\"key\":\"Return\"}\\n{\"cmd\":\"step\",\"frames\":1}\\n"
      "{\"cmd\":\"get_pref\",\"key\":\"SfxMuted\"}\\n{\"cmd\":\"key\",\"key\":\"NoSuchKey\"}\\n"
      "{\"cmd\":\"pad\",\"button\":\"a\",\"down\":3}\\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> lines = JsonLines(r.output);
  ASSERT_GE(lines.size(), 3u) << r.output;
  EXPECT_EQ(lines[lines.size() - 3], "{\"ok\":true,\"value\":1}") << r.output;
  EXPECT_NE(lines[lines.size() - 2].find("\"ok\":false"), std::string::npos);
  EXPECT_NE(lines.back().find("must be true or false"), std::string::npos) << lines.back();
}
