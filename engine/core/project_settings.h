#pragma once
// Facts of the project that every layer reads: the scene list in build order, the tags, the 32
// named layers and which layers collide. Filled from content/project.json at start-up (an
// explicit engine singleton; tests fill it by hand).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lc {

struct ProjectSettings {
  std::vector<std::string> scenes;  // build order: a scene's build index is its place here
  std::vector<std::string> tags;
  std::array<std::string, 32> layers{};
  // Bit j of collisionMasks[i]: layers i and j collide (kept symmetric). All collide by default.
  std::array<std::uint32_t, 32> collisionMasks{};

  ProjectSettings();
  static ProjectSettings& Current();

  // -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;
  std::string_view LayerToName(int layer) const;
  // The mask of the named layers; unknown names add nothing.
  std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);
  int SceneBuildIndex(std::string_view name) const;  // -1 when not in the list
  bool HasTag(std::string_view tag) const;
};

}  // namespace lc
