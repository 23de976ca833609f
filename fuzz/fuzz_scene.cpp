// Scene and prefab files: parsed, then built as the scene loader builds them (prefab instances,
// overrides and references resolved against the shipped prefabs), left asleep and thrown away.
#include <string>

#include "engine/core/world.h"
#include "engine/data/json_file.h"
#include "engine/data/object_builder.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static lc::fuzz::Game game(LC_SOURCE_DIR "/content");
  nlohmann::json file;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!lc::data::ParseJsonText(text, "fuzz.json", file, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  // A scene file holds {"objects": [...]}; anything else is tried as one object description,
  // which is what a prefab file holds.
  const bool scene = file.is_object() && file.contains("objects") && file["objects"].is_array();
  const nlohmann::json objects = scene ? file["objects"] : nlohmann::json::array({file});
  lc::World& world = game.engine().world();
  lc::Scene& into = world.CreateScene("fuzz", -1, false);
  lc::data::ObjectBuilder builder(world, into, "fuzz.json");
  builder.LeaveInactive();
  bool ok = true;
  for (const nlohmann::json& object : objects)
    if (!(ok = builder.Build(object, nullptr) != nullptr)) break;
  if (ok) ok = builder.Finish();
  if (!ok && builder.error().empty()) __builtin_trap();  // a refusal always says why
  world.UnloadScene(into);
  return 0;
}
