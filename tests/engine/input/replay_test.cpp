#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_recording.h"
#include "engine/input/input_system.h"

namespace lc {
namespace {

struct Seen {
  std::vector<Touch> touches;
  bool mouse = false;
  Vec2 mousePosition{0};
  // Floats are compared exactly, so a replay that is merely close counts as different. The sizes
  // are checked first because the loop indexes both lists.
  friend bool operator==(const Seen& a, const Seen& b) {
    if (a.touches.size() != b.touches.size() || a.mouse != b.mouse ||
        a.mousePosition != b.mousePosition)
      return false;
    for (std::size_t i = 0; i < a.touches.size(); ++i) {
      const Touch &x = a.touches[i], &y = b.touches[i];
      if (x.fingerId != y.fingerId || x.position != y.position || x.phase != y.phase ||
          x.deltaPosition != y.deltaPosition || x.tapCount != y.tapCount)
        return false;
    }
    return true;
  }
};

// Has to be taken after the step and before the next one, as it copies only the current frame's
// state.
Seen Snapshot(const Input& in) {
  Seen s;
  for (int i = 0; i < in.touchCount(); ++i) s.touches.push_back(in.GetTouch(i));
  s.mouse = in.GetMouseButton(0);
  s.mousePosition = in.mousePosition();
  return s;
}

// The name includes the address of the argument, so a second call with the same name need not give
// the same path; callers keep the result.
std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
          std::to_string(reinterpret_cast<std::uintptr_t>(&name)) + ".jsonl");
}

// One input pipeline as the game wires it: the system feeds the world's frames.
struct Rig {
  World world;
  Input input;
  InputSystem system{input};
  Rig() { world.AddSystem(system); }
};

TEST(InputReplay, ReplayReproducesTheRecordedFramesAndIgnoresLiveInput) {
  const std::filesystem::path file = TempFile("lc-input");
  const float dts[] = {1 / 60.f, 1 / 30.f, 1 / 60.f, 0.05f, 1 / 60.f, 1 / 60.f, 1 / 60.f};
  std::vector<Seen> recorded;
  {
    Rig rig;
    auto& [world, input, system] = rig;
    std::string error;
    ASSERT_TRUE(system.StartRecording(file, error)) << error;
    for (std::size_t f = 0; f < std::size(dts); ++f) {
      if (f == 1) input.Inject(0, TouchPhase::Began, {10.25f, 20.5f});
      if (f == 2) input.Inject(0, TouchPhase::Moved, {1.0f / 3.0f, 700.1f});
      if (f == 3) {
        input.Inject(4, TouchPhase::Began, {300, 300});  // quick tap: Began, then Ended
        input.Inject(4, TouchPhase::Ended, {300, 300});
        input.InjectMouseButton(0, true, {50.5f, 60.5f});
      }
      if (f == 5) input.Inject(0, TouchPhase::Ended, {2, 700});
      world.Step(dts[f]);
      recorded.push_back(Snapshot(input));
    }
  }
  {
    Rig rig;
    auto& [world, input, system] = rig;
    std::string error;
    ASSERT_TRUE(system.StartReplay(file, error)) << error;
    for (std::size_t f = 0; f < std::size(dts); ++f) {
      ASSERT_TRUE(system.NextReplayDelta().has_value());
      EXPECT_EQ(*system.NextReplayDelta(), dts[f]) << "frame " << f;
      input.Inject(9, TouchPhase::Began, {1, 1});  // live input is ignored while replaying
      world.Step(*system.NextReplayDelta());
      EXPECT_TRUE(Snapshot(input) == recorded[f]) << "frame " << f;
    }
    EXPECT_FALSE(system.NextReplayDelta().has_value());
  }
  std::filesystem::remove(file);
}

TEST(InputReplay, TheHeaderKeepsWhatTheRunStartedFrom) {
  const std::filesystem::path file = TempFile("lc-input-info");
  Screen& screen = Screen::Current();
  const Screen saved = screen;
  screen.width = 960;
  screen.height = 540;
  screen.orientation = ScreenOrientation::LandscapeLeft;
  {
    Rig rig;
    InputSystem& system = rig.system;
    RecordingInfo info;
    info.seed = 4000000000u;
    info.build = "1.2.3+abc";
    info.content = "00ff";
    info.scene = "Nightclub 1";
    std::string error;
    ASSERT_TRUE(system.StartRecording(file, info, error)) << error;
  }
  screen = saved;
  RecordingInfo read;
  std::string error;
  ASSERT_TRUE(InputReplay::ReadInfo(file, read, error)) << error;
  EXPECT_EQ(read.screenWidth, 960);
  EXPECT_EQ(read.screenHeight, 540);
  EXPECT_TRUE(read.landscape);
  EXPECT_EQ(read.seed, 4000000000u);
  EXPECT_EQ(read.build, "1.2.3+abc");
  EXPECT_EQ(read.content, "00ff");
  EXPECT_EQ(read.scene, "Nightclub 1");
  std::filesystem::remove(file);
}

// The window turned in the middle of the run: the replay turns the screen at the same frame.
TEST(InputReplay, AScreenThatChangedMidRunChangesAtTheSameFrameOnReplay) {
  const std::filesystem::path file = TempFile("lc-input-screen");
  Screen& screen = Screen::Current();
  const Screen saved = screen;
  screen = Screen{};
  {
    Rig rig;
    auto& [world, input, system] = rig;
    std::string error;
    ASSERT_TRUE(system.StartRecording(file, error)) << error;
    world.Step(1 / 60.f);
    screen.width = 960;
    screen.height = 540;
    screen.orientation = ScreenOrientation::LandscapeLeft;
    world.Step(1 / 60.f);
    world.Step(1 / 60.f);
  }
  screen = Screen{};
  {
    Rig rig;
    auto& [world, input, system] = rig;
    std::string error;
    ASSERT_TRUE(system.StartReplay(file, error)) << error;
    world.Step(1 / 60.f);
    EXPECT_EQ(screen.width, 540);
    world.Step(1 / 60.f);
    EXPECT_EQ(screen.width, 960);
    EXPECT_EQ(screen.height, 540);
    EXPECT_EQ(screen.orientation, ScreenOrientation::LandscapeLeft);
  }
  screen = saved;
  std::filesystem::remove(file);
}

struct BadFile {
  const char* name;
  const char* content;
  const char* message;
};

TEST(InputReplay, MalformedRecordingsAreRefusedNamingTheLine) {
  const BadFile cases[] = {
      {"no header", "{\"frame\":0,\"dt\":0.1,\"events\":[]}\n", "line 1: expected the header"},
      {"unknown kind",
       "{\"format\":\"lastcall-input\",\"version\":1,\"screen\":[540,960]}\n"
       "{\"frame\":0,\"dt\":0.1,\"events\":[]}\n"
       "{\"frame\":1,\"dt\":0.1,\"events\":[[\"poke\",0,1,2]]}\n",
       "line 3: event 0: unknown kind \"poke\""},
      {"frame gap",
       "{\"format\":\"lastcall-input\",\"version\":1,\"screen\":[540,960]}\n"
       "{\"frame\":1,\"dt\":0.1,\"events\":[]}\n",
       "line 2: expected \"frame\": 0"},
      {"newer version", "{\"format\":\"lastcall-input\",\"version\":3,\"screen\":[540,960]}\n",
       "line 1: expected the header"},
      {"no screen size", "{\"format\":\"lastcall-input\",\"version\":1,\"screen\":[0,960]}\n",
       "line 1: \"screen\": 0x960 is no screen size"},
      {"negative seed",
       "{\"format\":\"lastcall-input\",\"version\":2,\"screen\":[540,960],"
       "\"orientation\":\"portrait\",\"seed\":-1,\"build\":\"b\",\"content\":\"c\"}\n",
       "line 1: \"seed\" must be a whole number"},
      {"sideways",
       "{\"format\":\"lastcall-input\",\"version\":2,\"screen\":[540,960],"
       "\"orientation\":\"sideways\",\"seed\":1,\"build\":\"b\",\"content\":\"c\"}\n",
       "line 1: \"orientation\" must be"},
      {"bad screen change",
       "{\"format\":\"lastcall-input\",\"version\":1,\"screen\":[540,960]}\n"
       "{\"frame\":0,\"dt\":0.1,\"events\":[],\"screen\":[960,540,\"upside\"]}\n",
       "line 2: \"screen\" must be [width, height,"},
      {"not json", "{\"format\":\"lastcall-input\",\"version\":1,\"screen\":[540,960]}\n{oops\n",
       "line 2: column 2: syntax error"},
      // Found by the replay fuzz target: a header value of another type used to abort.
      {"version of another type",
       "{\"format\":\"lastcall-input\",\"version\":[1],\"screen\":[540,960]}\n",
       "line 1: expected the header"},
      {"screen out of range",
       "{\"format\":\"lastcall-input\",\"version\":1,\"screen\":[540,4294967297]}\n",
       "line 1: \"screen\": 540x4294967297 is no screen size"},
      {"endless frame",
       "{\"format\":\"lastcall-input\",\"version\":1,\"screen\":[540,960]}\n"
       "{\"frame\":0,\"dt\":1e300,\"events\":[]}\n",
       "line 2: \"dt\" must be a number of seconds from 0 to 1"},
      {"touch id beyond an int",
       "{\"format\":\"lastcall-input\",\"version\":1,\"screen\":[540,960]}\n"
       "{\"frame\":0,\"dt\":0.1,\"events\":[[\"touch_down\",4294967296,1,2]]}\n",
       "line 2: event 0: expected [kind, id, x, y]"},
  };
  for (const BadFile& c : cases) {
    const std::filesystem::path file = TempFile(c.name);
    std::ofstream(file) << c.content;
    Rig rig;
    InputSystem& system = rig.system;
    std::string error;
    EXPECT_FALSE(system.StartReplay(file, error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    std::filesystem::remove(file);
  }
}

}  // namespace
}  // namespace lc
