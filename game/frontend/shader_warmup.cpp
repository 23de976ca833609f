#include "game/frontend/shader_warmup.h"

#include <nlohmann/json.hpp>

#include "engine/data/content.h"
#include "engine/data/json_file.h"

namespace lc {

bool WarmUpShaderCollection(std::string_view name, std::string& error) {
  data::Content& content = data::Content::Current();
  const auto file = content.root() / "shaders" / (std::string(name) + ".json");
  nlohmann::json j;
  if (!data::ReadJsonFile(file, j, error)) return false;
  if (!j.is_object() || !j.contains("materials") || !j["materials"].is_array())
    return error = file.string() + ": a shader collection is {\"materials\": [names]}", false;
  for (const auto& m : j["materials"]) {
    if (!m.is_string()) return error = file.string() + ": a material name must be a text", false;
    std::string why;
    if (!content.Load("material", m.get<std::string>(), why))
      return error = file.string() + ": " + why, false;
  }
  return true;
}

}  // namespace lc
