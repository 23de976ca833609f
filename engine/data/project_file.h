#pragma once
// content/project.json: the scene list in build order, the tags, the named layers and the
// layer pairs that do not collide.
//   {"scenes": ["Splash", ...], "tags": ["Player", ...],
//    "layers": {"8": "Cover", ...}, "ignoreCollisions": [["Cover", "Projectile"], ...]}
#include <filesystem>
#include <string>

#include "engine/core/project_settings.h"

namespace lc::data {

// Fills `settings` (keeping the built-in layers and tags); false with `error` naming the file
// and entry.
bool LoadProjectFile(const std::filesystem::path& file, ProjectSettings& settings,
                     std::string& error);

}  // namespace lc::data
