#pragma once
// The automation driver: one JSON command per line in, one JSON answer per line out, so QA
// scripts and scenario tests can drive the game without a window.
//   {"cmd":"step","frames":10}  ->  {"ok":true,"frame":10,"time":0.1667}
//   anything wrong              ->  {"ok":false,"error":"..."}
// Layers and the game add their own commands with AddCommand.
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace lc::automation {

using Json = nlohmann::json;

class Driver {
 public:
  // Fills `answer` (its "ok" is set to true unless the handler sets it); a returned false turns
  // the answer into {"ok": false, "error": error}.
  using Command = std::function<bool(const Json& command, Json& answer, std::string& error)>;

  // One "step" runs at most this many frames (ten minutes of game at 60 per second), so a
  // command cannot hold the driver for long; a script steps further in several commands.
  static constexpr long kMaxStepFrames = 36000;
  // The longest command line; a longer one is answered with an error and skipped.
  static constexpr std::size_t kMaxLineBytes = 1u << 20;

  // `step` runs one frame; the driver calls it for "step" and counts frames.
  Driver(World& world, std::function<void()> step);

  void AddCommand(std::string name, Command command);
  // Executes one command line and returns the answer line (without the newline).
  std::string Execute(const std::string& line);
  // Reads lines until end of input or "quit"; returns the process exit code.
  int Run(std::istream& in, std::ostream& out);
  bool quitRequested() const { return quit_; }

  // Path, component and field lookup shared by commands: null with `error` set when missing.
  Component* FindComponent(const Json& command, std::string& error) const;

 private:
  void AddBuiltins();
  static bool ReadLine(std::istream& in, std::string& line);
  World& world_;
  std::function<void()> step_;
  std::map<std::string, Command, std::less<>> commands_;
  bool quit_ = false;
};

// "[x, y, z]" as JSON.
Json ToJson(const Vec3& v);

}  // namespace lc::automation
