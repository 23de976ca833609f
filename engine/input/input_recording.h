#pragma once
// A run's input on disk: a first line naming the format and what the run started from (the
// screen's size and orientation, the seed of the game's generator, the build, a hash of the
// content and the scene it started in), then one JSON line per frame with the frame's delta and the
// events that took effect in it:
//
//   {"format":"lastcall-input","version":2,"screen":[540,960],"orientation":"portrait",
//    "seed":7,"build":"0.1.0+1a2b3c4d5e6f","content":"9f3c0d2e4b5a6978","scene":"Nightclub 1"}
//   {"frame":0,"dt":0.016666668,"events":[]}
//   {"frame":1,"dt":0.016666668,"events":[["touch_down",0,120.5,300],["key_down",41,0,0]]}
//
// A frame in which the screen changed (the window turned or was resized) also holds its new shape,
// "screen":[960,540,"landscape"], so a replay gives the game the same screen at the same frame.
//
// Numbers are written so they read back bit for bit.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace lc {

// A screen's size in pixels and its orientation.
struct ScreenShape {
  int width = 0;
  int height = 0;
  bool landscape = false;
  friend bool operator==(const ScreenShape&, const ScreenShape&) = default;
};

// What a recorded run started from. Files of the first version hold only the screen size.
struct RecordingInfo {
  int screenWidth = 0;
  int screenHeight = 0;
  bool landscape = false;
  std::optional<std::uint32_t> seed;
  std::string build;    // empty: not recorded
  std::string content;  // empty: not recorded
  std::string scene;    // the scene the run started in; empty: not recorded
};

class InputRecorder {
 public:
  // Null with `error` set when the file cannot be created.
  static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& file,
                                             const RecordingInfo& info, std::string& error);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Written and flushed at once, so a crashed run keeps its input.
  // `screen`: the screen's new shape when it changed in this frame.
  void WriteFrame(float dt, const std::vector<InputEvent>& events,
                  const ScreenShape* screen = nullptr);

 private:
  InputRecorder() = default;
  std::FILE* file_ = nullptr;
  std::string line_;
  std::int64_t frame_ = 0;
};

class InputReplay {
 public:
  // Reads the whole file; null with `error` naming the file and line when it is malformed.
  static std::unique_ptr<InputReplay> Load(const std::filesystem::path& file, std::string& error);
  // Reads only the first line, so a runner can set itself up as the recorded run was before
  // anything starts. False with `error` naming the file when it is no recording.
  static bool ReadInfo(const std::filesystem::path& file, RecordingInfo& info, std::string& error);

  const RecordingInfo& info() const { return info_; }
  int screenWidth() const { return info_.screenWidth; }
  int screenHeight() const { return info_.screenHeight; }
  std::size_t frameCount() const { return frames_.size(); }
  bool finished() const { return next_ >= frames_.size(); }
  // The delta of the frame Next() will give, or of the one `ahead` frames after it.
  std::optional<float> PeekDelta(std::size_t ahead = 0) const;
  // The next frame's events (valid until the next call); empty once finished.
  const std::vector<InputEvent>& Next();
  // The shape the screen took in the frame Next() gave last; null when it did not change.
  const ScreenShape* ScreenChange() const;

 private:
  struct Frame {
    float dt = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    ScreenShape screen;  // width 0: unchanged
  };
  std::vector<Frame> frames_;
  std::vector<InputEvent> events_;
  std::vector<InputEvent> current_;
  std::size_t next_ = 0;
  RecordingInfo info_;
};

}  // namespace lc
