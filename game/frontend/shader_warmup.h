#pragma once
// A level's shader collection: content/shaders/<name>.json lists the materials its scene draws
// with, {"materials": ["ClubFloor", ...]}. Warming it up loads each of them (and what they name)
// into the content cache before the level's first frame needs them.
#include <string>
#include <string_view>

namespace lc {

// Loads the collection's materials. False, with `error` naming the file or the material, when
// the collection is missing or malformed or a material cannot be loaded.
bool WarmUpShaderCollection(std::string_view name, std::string& error);

}  // namespace lc
