// The key bindings file, the shipped one or the player's own copy.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"
#include "game/controls/desktop_controls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static lc::fuzz::ScratchFile file("lc-fuzz-keybindings.json");
  std::vector<std::string> problems;
  const lc::KeyBindings bindings = lc::KeyBindings::Load(file.Write(data, size), problems);
  (void)bindings;
  return 0;
}
