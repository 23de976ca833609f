#pragma once
// What an animator layer is playing: the state's name, how far into it, and how long it is.
// The names point into the bound controller: keep the info for the frame, not across a rebind.
#include <string_view>

namespace lc {

struct AnimatorStateInfo {
  std::string_view layerName;
  std::string_view name;     // empty when the layer has no controller state
  float normalizedTime = 0;  // 0 at entry, 1 after one length; keeps growing past 1
  float length = 0;          // seconds at speed 1
  float speed = 1;
  bool loop = false;
  // Either the state's name or "Layer.State".
  bool IsName(std::string_view n) const {
    if (name.empty()) return false;
    if (n == name) return true;
    return n.size() == layerName.size() + 1 + name.size() &&
           n.substr(0, layerName.size()) == layerName && n[layerName.size()] == '.' &&
           n.substr(layerName.size() + 1) == name;
  }
};

}  // namespace lc
