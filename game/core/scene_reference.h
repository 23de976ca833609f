#pragma once
// A designer reference to a scene of the build, by name. Data writes the scene's name or null;
// a name that is not in the project's scene list is a load error, so a typo in a level entry is
// found when the menu loads rather than when the player presses Play.
#include <string>
#include <string_view>

#include "engine/core/field_codec.h"

namespace lc {

struct SceneReference {
  std::string name;  // empty: no scene
  bool empty() const { return name.empty(); }
  friend bool operator==(const SceneReference&, const SceneReference&) = default;
};

template <>
struct FieldCodec<SceneReference> {
  static constexpr const char* kTypeName = "scene name or null";
  static bool Read(const Json& j, SceneReference& out, FieldReadContext&, std::string& err);
  static Json Write(const SceneReference& v, FieldWriteContext&) {
    return v.empty() ? Json(nullptr) : Json(v.name);
  }
};

}  // namespace lc
