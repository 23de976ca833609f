#pragma once
// Stage 1 of the frame: the queued input (or the next frame of a replay) becomes this frame's
// Input state; while recording, what took effect is written as one line per frame, with the
// screen's new shape when it changed (a replay gives lc::Screen that shape at that frame).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input_recording.h"

namespace lc {

class Input;

class InputSystem final : public EngineSystem {
 public:
  explicit InputSystem(Input& input);
  ~InputSystem() override;

  void OnInput() override;

  // `--record FILE`: false with `error` set when the file cannot be created. The header keeps
  // `info` with the screen's present size and orientation.
  bool StartRecording(const std::filesystem::path& file, RecordingInfo info, std::string& error);
  bool StartRecording(const std::filesystem::path& file, std::string& error) {
    return StartRecording(file, {}, error);
  }
  void StopRecording();
  // `--replay FILE`: from the next frame on, each frame takes the next recorded frame's input
  // and live input is ignored; when the recording runs out live input comes back. False with
  // `error` naming the file and line when it cannot be read.
  bool StartReplay(const std::filesystem::path& file, std::string& error);
  bool replaying() const;
  // The frame delta the recorded run had for the coming frame, so the runner can step with it;
  // none when not replaying or the recording has run out.
  std::optional<float> NextReplayDelta(std::size_t ahead = 0) const;

 private:
  Input& input_;
  std::unique_ptr<InputRecorder> recorder_;
  ScreenShape recordedScreen_;  // the shape the recording last wrote
  std::unique_ptr<InputReplay> replay_;
};

}  // namespace lc
