#pragma once
// A run's input on disk: a first line naming the format and the screen size, then one JSON line
// per frame with the frame's delta and the events that took effect in it:
//
//   {"format":"lastcall-input","version":1,"screen":[540,960]}
//   {"frame":0,"dt":0.016666668,"events":[]}
//   {"frame":1,"dt":0.016666668,"events":[["touch_down",0,120.5,300],["key_down",41,0,0]]}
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

class InputRecorder {
 public:
  // Null with `error` set when the file cannot be created.
  static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& file, int screenWidth,
                                             int screenHeight, std::string& error);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Written and flushed at once, so a crashed run keeps its input.
  void WriteFrame(float dt, const std::vector<InputEvent>& events);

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

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  std::size_t frameCount() const { return frames_.size(); }
  bool finished() const { return next_ >= frames_.size(); }
  // The delta of the frame Next() will give.
  std::optional<float> PeekDelta() const;
  // The next frame's events (valid until the next call); empty once finished.
  const std::vector<InputEvent>& Next();

 private:
  struct Frame {
    float dt = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  std::vector<Frame> frames_;
  std::vector<InputEvent> events_;
  std::vector<InputEvent> current_;
  std::size_t next_ = 0;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
};

}  // namespace lc
