#pragma once
// Builds scene objects from their JSON descriptions (scene files, prefabs, copies of live
// objects). Objects are built inactive; references between them are resolved once everything
// is built; only then do the roots take their stored active state, so Awake sees a whole tree
// with its fields set.
//
// An object description:
//   {"name": "GameManager", "tag": "Untagged", "layer": "Default" | 0, "active": true,
//    "transform": {"position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z]},
//    "components": [{"type": "GameplayStats", "enabled": true, "<field>": <value>, ...}],
//    (a field that is itself called "type" goes in a "fields": {...} object of the entry)
//    "children": [<object description>, ...]}
// or an instance of a prefab, with optional changes:
//   {"prefab": "Enemy", "name": ..., "active": ..., "transform": ..., "components": [added],
//    "children": [added], "overrides": {"<child path or empty>": {"<Type>": {"<field>": v}}}}
// Object references are paths "/Root/Child"; inside a prefab or a copy, a path that starts
// with the prefab's root name points into the new copy.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace lc::data {

class ObjectBuilder {
 public:
  ObjectBuilder(World& world, Scene& scene, std::string fileName);
  ~ObjectBuilder();

  // Builds one description and its children under `parent` (a root of the scene when null).
  // Null once an error happened (see error()).
  GameObject* Build(const nlohmann::json& description, Transform* parent);
  // Resolves the references and activates the roots that were built. False on error, in
  // which case everything built is destroyed.
  bool Finish();
  const std::string& error() const { return error_; }
  // Where the error is: the object path and "Type.field" (either may be empty), and what is
  // wrong, for tools that print their own "file:line:column: path: message" lines.
  const std::string& errorFile() const { return errorFile_; }
  const std::string& errorObject() const { return errorObject_; }
  const std::string& errorMember() const { return errorMember_; }
  const std::string& errorWhat() const { return errorWhat_; }
  // Checking data only: Finish resolves the references but leaves the roots inactive, so no
  // component wakes; the caller destroys what was built. A reference out of a prefab's own tree
  // that finds nothing is not an error then: the prefab may be placed where it exists.
  void LeaveInactive() { leaveInactive_ = true; }
  int builtCount() const { return built_; }

 private:
  class Context;
  struct Pending;
  GameObject* BuildInto(const nlohmann::json& d, Transform* parent, GameObject* localRoot,
                        const std::string& file);
  bool ApplyCommon(GameObject& go, const nlohmann::json& d, const std::string& file);
  bool AddComponents(GameObject& go, const nlohmann::json& list, GameObject* localRoot,
                     const std::string& file);
  bool ApplyFields(Component& c, const nlohmann::json& fields, GameObject* localRoot,
                   const std::string& file, bool nested = false);
  bool Fail(const std::string& file, const GameObject* go, std::string_view component,
            std::string_view field, const std::string& what);
  void FailReference(const Pending& p, const std::string& what);
  void Abandon();

  World& world_;
  Scene& scene_;
  std::string fileName_;
  std::string error_;
  std::string errorFile_, errorObject_, errorMember_, errorWhat_;
  bool leaveInactive_ = false;
  int built_ = 0;
  std::vector<std::pair<Ref<GameObject>, bool>> roots_;  // built roots and their stored state
  std::vector<std::unique_ptr<Pending>> pending_;
  std::vector<std::string> prefabChain_;  // the prefabs being built, outermost first
};

// The description of a live object tree, as a copy would be built from.
nlohmann::json DescribeObject(const GameObject& object);

}  // namespace lc::data
