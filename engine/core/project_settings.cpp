/*
 * Holds the project's layer, tag, scene and collision tables and answers lookups on them, along
 * with the single Screen instance. Names are resolved by linear search, and the first match wins.
 * A layer number is both an index into the tables and a bit position in a mask.
 */
#include "engine/core/project_settings.h"

#include <algorithm>

namespace lc {

ProjectSettings::ProjectSettings() {
  layers[0] = "Default";
  layers[1] = "TransparentFX";
  layers[2] = "Ignore Raycast";
  layers[4] = "Water";
  layers[5] = "UI";
  collisionMasks.fill(~0u);
  tags = {"Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly", "GameController"};
}

ProjectSettings& ProjectSettings::Current() {
  static ProjectSettings settings;
  return settings;
}

int ProjectSettings::NameToLayer(std::string_view name) const {
  // The empty check keeps an unnamed slot, such as layer 3 by default, from matching an empty
  // name.
  for (int i = 0; i < 32; ++i)
    if (!layers[i].empty() && layers[i] == name) return i;
  return -1;
}

std::string_view ProjectSettings::LayerToName(int layer) const {
  return layer >= 0 && layer < 32 ? std::string_view(layers[layer]) : std::string_view();
}

std::uint32_t ProjectSettings::GetMask(std::initializer_list<std::string_view> names) const {
  std::uint32_t mask = 0;
  // With the default names, Water and UI give 1<<4 | 1<<5 = 48.
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

bool ProjectSettings::LayersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (collisionMasks[a] >> b) & 1u;
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (collide) {
    // Both rows change together, so LayersCollide(a, b) and LayersCollide(b, a) agree.
    collisionMasks[a] |= 1u << b;
    collisionMasks[b] |= 1u << a;
  } else {
    collisionMasks[a] &= ~(1u << b);
    collisionMasks[b] &= ~(1u << a);
  }
}

int ProjectSettings::SceneBuildIndex(std::string_view name) const {
  auto it = std::find(scenes.begin(), scenes.end(), name);
  return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace lc

#include "engine/core/screen.h"

namespace lc {
Screen& Screen::Current() {
  static Screen screen;
  return screen;
}
}  // namespace lc
