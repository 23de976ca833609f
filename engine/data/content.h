#pragma once
// The content folder and the assets loaded from it by kind and name. Prefabs are built in; other
// layers register loaders for their kinds (sprites, sound banks, animator controllers, ...).
// An explicit engine singleton: the app points it at content/ at start-up.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/field_codec.h"

namespace lc::data {

class Content {
 public:
  using Loader = std::function<std::shared_ptr<const Asset>(const Content&, std::string_view name,
                                                            std::string& error)>;

  static Content& Current();

  void SetRoot(std::filesystem::path root);
  const std::filesystem::path& root() const { return root_; }
  // The content folder of a source checkout or an installed game, found from the executable's
  // folder, the working folder and the given fallbacks; empty when none has a project.json.
  static std::filesystem::path Locate(const std::filesystem::path& executableDir);

  void RegisterLoader(std::string kind, Loader loader);
  // Loaded once, then shared; null with `error` set when it cannot be loaded.
  std::shared_ptr<const Asset> Load(std::string_view kind, std::string_view name,
                                    std::string& error);
  void ClearCache() { cache_.clear(); }

  // A scene is named by its file in content/scenes, without folders or extension; false with
  // `error` set for any other name ("../x", "/tmp/x", "a/b") or a scene that is not there.
  bool CheckSceneName(std::string_view name, std::string& error) const;
  std::filesystem::path ScenePath(std::string_view name) const;
  std::filesystem::path PrefabPath(std::string_view name) const;

 private:
  Content();
  std::filesystem::path root_;
  std::map<std::string, Loader, std::less<>> loaders_;
  std::map<std::string, std::shared_ptr<const Asset>, std::less<>> cache_;
};

}  // namespace lc::data
