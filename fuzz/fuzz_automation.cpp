// Automation command lines, as a QA script sends them: every line gets one JSON answer with
// "ok", and a refusal says why.
#include <string>
#include <string_view>

#include "app/driver_commands.h"
#include "engine/automation/driver.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static lc::fuzz::Game game(LC_SOURCE_DIR "/tests/fixtures/cli");
  lc::automation::Driver driver(game.engine().world(), [] { game.engine().Step(1.0f / 60.0f); });
  lc::AddAppCommands(driver);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int lines = 0; !input.empty() && lines < 16; ++lines) {
    const std::size_t end = input.find('\n');
    const std::string line(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const nlohmann::json answer = nlohmann::json::parse(driver.Execute(line), nullptr, false);
    if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean())
      __builtin_trap();
    if (answer["ok"] == false && (!answer.contains("error") || !answer["error"].is_string()))
      __builtin_trap();
  }
  return 0;
}
