/*
 * Turns a prefab's JSON file into a shared, read-only Prefab, or gives null with the reason in
 * `error`.
 */
#include "engine/data/prefab.h"

#include "engine/data/json_file.h"

namespace lc::data {

std::shared_ptr<const Prefab> Prefab::Load(const std::filesystem::path& file, std::string name,
                                           std::string& error) {
  nlohmann::json j;
  if (!ReadJsonFile(file, j, error)) return nullptr;
  // Checks the top level only; keys inside the object are stored as parsed.
  if (!j.is_object()) {
    error = file.string() + ": a prefab file holds one object description";
    return nullptr;
  }
  return std::make_shared<Prefab>(std::move(name), file.string(), std::move(j));
}

}  // namespace lc::data
