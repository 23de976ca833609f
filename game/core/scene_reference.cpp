/*
 * Reads a scene reference from JSON, where null means no scene.
 */
#include "game/core/scene_reference.h"

#include "engine/core/project_settings.h"

namespace lc {

bool FieldCodec<SceneReference>::Read(const Json& j, SceneReference& out, FieldReadContext&,
                                      std::string& err) {
  if (j.is_null()) return out = {}, true;
  if (!j.is_string()) return err = "expected a scene name or null, found " + JsonTypeName(j), false;
  std::string name = j.get<std::string>();
  if (ProjectSettings::Current().SceneBuildIndex(name) < 0)
    return err = "scene \"" + name + "\" is not in the project's scene list", false;
  // Failed reads return before this, so `out` keeps its old value and `err` says why.
  out.name = std::move(name);
  return true;
}

}  // namespace lc
