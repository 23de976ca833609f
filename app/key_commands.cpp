#include "app/key_commands.h"

#include <string>

#include "engine/automation/driver.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"

namespace lc {

namespace {

// "down": true or false; absent: a press and a release. False when it is there but not a flag.
bool ReadDown(const automation::Json& c, int& down) {
  auto it = c.find("down");
  if (it == c.end()) return down = -1, true;
  if (!it->is_boolean()) return false;
  down = it->get<bool>() ? 1 : 0;
  return true;
}

std::string NameField(const automation::Json& c, const char* field) {
  auto it = c.find(field);
  return it != c.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void AddKeyCommands(automation::Driver& driver) {
  driver.AddCommand("key", [](const automation::Json& c, automation::Json&, std::string& error) {
    Input* input = Input::CurrentOrNull();
    if (!input) return error = "no input layer", false;
    const std::string name = NameField(c, "key");
    const int scancode = name.empty() ? 0 : Input::Scancode(name);
    if (scancode <= 0) return error = "\"key\" must name a key (\"Down\", \"Return\", ...)", false;
    int down = -1;
    if (!ReadDown(c, down)) return error = "\"down\" must be true or false", false;
    if (down != 0) input->InjectKey(scancode, true);
    if (down != 1) input->InjectKey(scancode, false);
    return true;
  });
  driver.AddCommand("pad", [](const automation::Json& c, automation::Json&, std::string& error) {
    Gamepad* pad = Gamepad::CurrentOrNull();
    if (!pad) return error = "no gamepad layer", false;
    const std::string name = NameField(c, "button");
    const int id = name.empty() ? -1 : Gamepad::InputFromName(name);
    if (id < 0)
      return error = "\"button\" must name a gamepad button (\"a\", \"dpup\", ...)", false;
    int down = -1;
    if (!ReadDown(c, down)) return error = "\"down\" must be true or false", false;
    if (down != 0) pad->InjectButton(id, true);
    if (down != 1) pad->InjectButton(id, false);
    return true;
  });
}

}  // namespace lc
