#pragma once
// Everything a run of the game needs, made in the right order and torn down in reverse: the
// world, the project's settings and content, the save database, the scene manager and the
// engine layers' systems. The headless runner, the automation driver and the window runner all
// start from one of these.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lc {

class World;
class Gamepad;
class Input;
class InputSystem;
class RenderSystem;
class UiSystem;
namespace data {
class SceneManager;
}

struct HostOptions {
  std::filesystem::path executableDir;
  std::optional<std::filesystem::path> contentDir;
  std::optional<std::filesystem::path> dataDir;
  std::uint32_t seed = 1;
  // Threads for the frame's parallel passes (0: the cores the process may run on, at most 8); the
  // match plays the same with any count.
  int threads = 0;
  bool headless = true;
};

class EngineHost {
 public:
  EngineHost();
  ~EngineHost();
  // False with `error` set when the content or save database cannot be opened.
  bool Start(const HostOptions& options, std::string& error);
  World& world();
  data::SceneManager& scenes();
  InputSystem& inputSystem();
  Input& input();
  Gamepad& gamepad();
  UiSystem& ui();
  RenderSystem& render();
  const std::filesystem::path& dataDir() const;
  const std::filesystem::path& contentDir() const;
  // Writes the frame's queued analytics and social events (Step does it after each frame).
  void FlushEvents();
  // One frame of `dt` seconds, with the end-of-frame work (flushing event logs) done.
  void Step(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lc
