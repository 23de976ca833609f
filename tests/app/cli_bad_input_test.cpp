// The program given bad input by a script, a player's files or the machine: every case is an
// answer or a message, never an abort.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/test_folder.h"

namespace {

struct Outcome {
  int status = -1;                      // -1 when the program did not exit normally (a signal)
  std::vector<nlohmann::json> answers;  // standard output, one JSON line each
  std::string output;                   // standard output as it came
  std::string log;                      // standard error
};

class CliBadInputTest : public ::testing::Test {
 protected:
  // `launcher` goes in front of the program: variables ("VAR=x") or a wrapper ("prlimit ...").
  Outcome RunGame(const std::string& args, const std::string& input,
                  const std::string& launcher = "") {
    const auto in = folder_.path() / "input.jsonl", err = folder_.path() / "stderr.txt";
    std::ofstream(in, std::ios::binary) << input;
    const std::string cmd = "XDG_STATE_HOME='" + folder_.path().string() + "/state' " + launcher +
                            " '" LC_LASTCALL "' " + args + " --data-dir '" +
                            (folder_.path() / "data").string() + "' < '" + in.string() + "' 2> '" +
                            err.string() + "'";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.output = out;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      r.answers.push_back(nlohmann::json::parse(line, nullptr, false));
    std::ifstream log(err);
    r.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return r;
  }

  lc::test::TestFolder folder_{"lc-cli-bad"};
};

const std::string kCliFixtures = "--content '" LC_FIXTURES_DIR "/cli'";

TEST_F(CliBadInputTest, AutomationRefusesArgumentsOutOfBoundsAndKeepsAnswering) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"cmd":"raycast","origin":[0,0,0],"direction":[0,0,1],"triggers":"yes"})",
       "\"triggers\" takes true or false"},
      {R"({"cmd":"raycast","origin":[1e39,0,0],"direction":[0,0,1]})", "finite numbers"},
      {R"({"cmd":"raycast","origin":[0,0,0],"direction":[0,0,1],"maxDistance":-1})",
       "\"maxDistance\" must be a finite number"},
      {R"({"cmd":"raycast","origin":[0,0,0],"direction":[0,0,1],"layers":"Default"})",
       "\"layers\" must be a list"},
      {R"({"cmd":"hit","path":"/Crate","damage":1e39})", "\"damage\" (a finite number)"},
      {R"({"cmd":"touch","id":1e300,"phase":"began","x":1,"y":1})", "\"id\" (a whole number)"},
      {R"({"cmd":"touch","id":1,"phase":"began","x":1e300,"y":1})", "within"},
      {R"({"cmd":"load_scene","name":"../scenes/Box"})", "is not a scene name"},
      {R"({"cmd":"step","frames":100000})", "from 0 to 36000"},
      {R"({"cmd":"set_pref","key":"k","value":4294967296})", "out of a setting's range"},
  };
  std::string input = "{\"cmd\":\"load_scene\",\"name\":\"Box\"}\n";
  for (const auto& [line, expected] : cases) input += std::string(line) + "\n";
  input += "{\"cmd\":\"raycast\",\"origin\":[0,0,0],\"direction\":[0,0,1],\"triggers\":true}\n";
  const Outcome r = RunGame("--automation " + kCliFixtures, input);
  EXPECT_EQ(r.status, 0) << r.log;
  ASSERT_EQ(r.answers.size(), std::size(cases) + 2) << r.log;
  EXPECT_EQ(r.answers.front()["ok"], true) << r.answers.front();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const nlohmann::json& a = r.answers[i + 1];
    EXPECT_EQ(a["ok"], false) << cases[i].first;
    EXPECT_NE(a.value("error", std::string()).find(cases[i].second), std::string::npos)
        << cases[i].first << " -> " << a;
  }
  EXPECT_EQ(r.answers.back()["hit"], true) << "a good command after them all still works";
}

TEST_F(CliBadInputTest, AFileSizeLimitIsAFailedSaveSaidOnceNotAKilledGame) {
  std::string input = "{\"cmd\":\"set_pref\",\"key\":\"small\",\"value\":1}\n";
  const std::string big =
      "{\"cmd\":\"set_pref\",\"key\":\"big\",\"value\":\"" + std::string(300000, 'x') + "\"}\n";
  input += big + big + "{\"cmd\":\"get_pref\",\"key\":\"small\"}\n";
  const Outcome r = RunGame("--automation " + kCliFixtures, input, "prlimit --fsize=200000");
  ASSERT_EQ(r.status, 0) << "killed? " << r.log;
  ASSERT_EQ(r.answers.size(), 4u) << r.log;
  EXPECT_EQ(r.answers[0]["ok"], true);
  for (int i : {1, 2}) {
    EXPECT_EQ(r.answers[i]["ok"], false);
    EXPECT_NE(r.answers[i].value("error", std::string()).find("file-size limit"), std::string::npos)
        << r.answers[i];
  }
  EXPECT_EQ(r.answers[3]["value"], 1);
  auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (auto at = r.log.find(text); at != std::string::npos; at = r.log.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("save database: a write failed"), 1u) << r.log;
  EXPECT_EQ(count("toast: Progress not saved: the file-size limit was reached"), 1u)
      << r.log;
}

TEST_F(CliBadInputTest, ABrokenPlayerBindingsCopyIsReportedAndTheDefaultsPlay) {
  const auto own = folder_.path() / "config" / "lastcall" / "keybindings.json";
  std::filesystem::create_directories(own.parent_path());
  std::ofstream(own) << "{\"keyboard\": {\"dodge\": [\"E\"]";
  const Outcome r =
      RunGame("--headless --content '" LC_CONTENT_DIR "' --scene 'Nightclub 1' --frames 5", "",
              "XDG_CONFIG_HOME='" + (folder_.path() / "config").string() + "'");
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_NE(
      r.log.find("key bindings: " + own.string() + ":1:29: syntax error while parsing object"),
      std::string::npos)
      << r.log;
  EXPECT_NE(r.log.find("the default bindings are used"), std::string::npos) << r.log;
}

TEST_F(CliBadInputTest, ValidateDataNamesEveryBadFileWithLineColumnAndPath) {
  const Outcome bad = RunGame("--validate-data --content '" LC_FIXTURES_DIR "/validate'", "");
  EXPECT_EQ(bad.status, 1) << bad.log;
  const std::string root = LC_FIXTURES_DIR "/validate/";
  const char* expected[] = {
      "config/keybindings.json:1:15: keyboard.reload: unknown key \"Nope\"",
      "audio/bad.wav:1:1: (file): not a RIFF/WAVE file",
      "Localization/English.csv:1:1: (table): the table has only its header row",
      "scenes/BadJson.json:2:16: (file): syntax error",
      "scenes/Broken.json:4:30: /Crate BoxCollider.sizee: unknown field",
      "prefabs/Loop.json:1:10: /Loop: the prefab \"Loop\" includes itself: \"Loop\" -> \"Loop\"",
  };
  for (const char* line : expected)
    EXPECT_NE(("\n" + bad.output).find("\n" + root + line), std::string::npos) << line << " in\n"
                                                                               << bad.output;
  EXPECT_EQ(std::count(bad.output.begin(), bad.output.end(), '\n'), std::ssize(expected))
      << bad.output;
}

}  // namespace
