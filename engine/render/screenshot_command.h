#pragma once
// The automation driver's screenshot command in the window runner:
//   {"cmd":"screenshot","file":"shot.png"}  ->  {"ok":true,"file":"shot.png","width":540,...}
// It writes the frame drawn last (the runner must use presentLate). Its signature is the
// driver's command type, so the app adds it with
//   driver.AddCommand("screenshot", [&window](auto& c, auto& a, auto& e) {
//     return RunScreenshotCommand(window, c, a, e); });
#include <string>

#include <nlohmann/json.hpp>

namespace lc {

class WindowRunner;

bool RunScreenshotCommand(WindowRunner& window, const nlohmann::json& command,
                          nlohmann::json& answer, std::string& error);

}  // namespace lc
