#include "engine/input/input_system.h"

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_recording.h"

namespace lc {

InputSystem::InputSystem(Input& input) : input_(input) {}

InputSystem::~InputSystem() {
  // Leaves the world's frame even when it is destroyed before the world is.
  if (World* world = World::CurrentOrNull()) world->RemoveSystem(*this);
}

bool InputSystem::StartRecording(const std::filesystem::path& file, RecordingInfo info,
                                 std::string& error) {
  const Screen& screen = Screen::Current();
  info.screenWidth = screen.width;
  info.screenHeight = screen.height;
  info.landscape = screen.orientation == ScreenOrientation::LandscapeLeft;
  recordedScreen_ = {info.screenWidth, info.screenHeight, info.landscape};
  recorder_ = InputRecorder::Open(file, info, error);
  return recorder_ != nullptr;
}

void InputSystem::StopRecording() {
  recorder_.reset();
}

bool InputSystem::StartReplay(const std::filesystem::path& file, std::string& error) {
  // A failed load also ends a replay that was running, since replay_ is overwritten either way.
  replay_ = InputReplay::Load(file, error);
  if (!replay_) return false;
  const Screen& screen = Screen::Current();
  if (replay_->screenWidth() != screen.width || replay_->screenHeight() != screen.height)
    log::Warn("replay {} was recorded on a {}x{} screen, this one is {}x{}: touches land elsewhere",
              file.string(), replay_->screenWidth(), replay_->screenHeight(), screen.width,
              screen.height);
  return true;
}

bool InputSystem::replaying() const {
  return replay_ && !replay_->finished();
}

std::optional<float> InputSystem::NextReplayDelta(std::size_t ahead) const {
  return replay_ ? replay_->PeekDelta(ahead) : std::nullopt;
}

void InputSystem::OnInput() {
  const FrameTime& time = Time::Now();
  const std::vector<InputEvent>* replayed = nullptr;
  if (replay_) {
    if (!replay_->finished()) {
      replayed = &replay_->Next();
      if (const ScreenShape* shape = replay_->ScreenChange()) {
        Screen& screen = Screen::Current();
        screen.width = shape->width;
        screen.height = shape->height;
        screen.orientation =
            shape->landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
      }
    } else {
      log::Info("replay finished at frame {}; live input from now on", time.frameCount);
      replay_.reset();
    }
  }
  const std::vector<InputEvent>& applied = input_.BeginFrame(time.unscaledTime, replayed);
  if (recorder_) {
    const Screen& screen = Screen::Current();
    const ScreenShape now{screen.width, screen.height,
                          screen.orientation == ScreenOrientation::LandscapeLeft};
    const bool changed = now != recordedScreen_;
    recordedScreen_ = now;
    recorder_->WriteFrame(time.unscaledDeltaTime, applied, changed ? &now : nullptr);
  }
}

}  // namespace lc
