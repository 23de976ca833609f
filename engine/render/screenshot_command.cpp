/*
 * Checks the command's file name, has the runner write the frame drawn last, and answers with the
 * name and pixel size.
 */
#include "engine/render/screenshot_command.h"

#include "engine/core/screen.h"
#include "engine/render/window_runner.h"

namespace lc {

bool RunScreenshotCommand(WindowRunner& window, const nlohmann::json& command,
                          nlohmann::json& answer, std::string& error) {
  const auto file = command.find("file");
  // The type test comes before get, which throws on a value that is not a string.
  if (file == command.end() || !file->is_string() || file->get<std::string>().empty()) {
    error = "\"file\" (the PNG to write) is required";
    return false;
  }
  if (!window.CaptureScreenshot(file->get<std::string>(), error)) return false;
  answer["file"] = *file;
  answer["width"] = Screen::Current().width;
  answer["height"] = Screen::Current().height;
  return true;
}

}  // namespace lc
