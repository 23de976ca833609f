/*
 * Reads the project JSON and merges it into the caller's settings. A first pass over the keys
 * rejects an unknown one before anything in `settings` changes; a second pass applies the sections
 * in a fixed order. Entries are written as they are checked, so after a failure `settings` can
 * hold part of the file.
 */
#include "engine/data/project_file.h"

#include <algorithm>

#include "engine/data/json_file.h"

namespace lc::data {

bool LoadProjectFile(const std::filesystem::path& file, ProjectSettings& settings,
                     std::string& error) {
  nlohmann::json j;
  if (!ReadJsonFile(file, j, error)) return false;
  const std::string where = file.string() + ": ";
  // The comma operator stores the message, then returns the false on its right; the other failures
  // below use the same form.
  if (!j.is_object()) return error = where + "the project file holds one object", false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    static const char* const kKeys[] = {"scenes", "tags", "layers", "ignoreCollisions"};
    if (std::none_of(std::begin(kKeys), std::end(kKeys),
                     [&](const char* k) { return it.key() == k; }))
      return error = where + "unknown key \"" + it.key() + "\"", false;
  }
  // Layers are named before the pairs that refer to them.
  for (const char* const key : {"scenes", "tags", "layers", "ignoreCollisions"}) {
    if (!j.contains(key)) continue;
    const nlohmann::json& v = j[key];
    if (std::string_view(key) == "scenes" || std::string_view(key) == "tags") {
      if (!v.is_array()) return error = where + "\"" + key + "\" must be a list of texts", false;
      // Names are gathered first so that a bad entry leaves this list in `settings` untouched.
      std::vector<std::string> names;
      for (const auto& n : v) {
        if (!n.is_string()) return error = where + "\"" + key + "\" must be a list of texts", false;
        names.push_back(n.get<std::string>());
      }
      if (std::string_view(key) == "scenes") {
        settings.scenes = std::move(names);
      } else {
        // Scenes above replace the old list, but tags are added to it, skipping those HasTag
        // already finds.
        for (auto& n : names)
          if (!settings.HasTag(n)) settings.tags.push_back(std::move(n));
      }
    } else if (std::string_view(key) == "layers") {
      if (!v.is_object()) return error = where + "\"layers\" maps layer numbers to names", false;
      for (auto l = v.begin(); l != v.end(); ++l) {
        int index = -1;
        try {
          index = std::stoi(l.key());
        } catch (const std::exception&) {
        }
        // A failed parse leaves -1, which the range test refuses. Turning the number back into
        // text refuses keys that stoi accepts loosely: "08" and "8x" both parse as 8, but neither
        // equals "8".
        if (index < 0 || index > 31 || std::to_string(index) != l.key())
          return error = where + "layers: \"" + l.key() + "\" is not a layer number 0 to 31", false;
        if (!l->is_string())
          return error = where + "layers: " + l.key() + " must be named by a text", false;
        settings.layers[index] = l->get<std::string>();
      }
    } else {
      if (!v.is_array())
        return error = where + "\"ignoreCollisions\" must be a list of layer pairs", false;
      for (const auto& pair : v) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
          return error = where + "ignoreCollisions: each entry is a pair of layer names", false;
        const int a = settings.NameToLayer(pair[0].get<std::string>());
        const int b = settings.NameToLayer(pair[1].get<std::string>());
        if (a < 0 || b < 0)
          return error = where + "ignoreCollisions: unknown layer in " + pair.dump(), false;
        settings.SetLayersCollide(a, b, false);
      }
    }
  }
  return true;
}

}  // namespace lc::data
