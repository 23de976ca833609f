#include "engine/data/content.h"

#include "engine/data/prefab.h"

namespace lc::data {

Content::Content() {
  RegisterLoader(Prefab::kAssetKind, [](const Content& c, std::string_view name,
                                        std::string& error) {
    return std::shared_ptr<const Asset>(Prefab::Load(c.PrefabPath(name), std::string(name), error));
  });
}

Content& Content::Current() {
  static Content content;
  return content;
}

void Content::SetRoot(std::filesystem::path root) {
  root_ = std::move(root);
  // Cache keys hold only kind and name, so assets of the old folder would answer for the new one.
  cache_.clear();
}

std::filesystem::path Content::Locate(const std::filesystem::path& executableDir) {
  namespace fs = std::filesystem;
  // With an error_code, a folder that cannot be looked at counts as missing instead of throwing.
  std::error_code ec;
  for (const fs::path& candidate : {executableDir / "content", executableDir / ".." / "content",
                                    executableDir / ".." / "share" / "lastcall" / "content",
                                    fs::current_path(ec) / "content"}) {
    if (fs::exists(candidate / "project.json", ec)) return fs::weakly_canonical(candidate, ec);
  }
  return {};
}

void Content::RegisterLoader(std::string kind, Loader loader) {
  loaders_[std::move(kind)] = std::move(loader);
}

std::shared_ptr<const Asset> Content::Load(std::string_view kind, std::string_view name,
                                           std::string& error) {
  std::string key = std::string(kind) + ":" + std::string(name);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  // Inner slashes are allowed: "ui/heart" passes, "/heart" and "a/../b" do not.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos) {
    error = "asset name \"" + std::string(name) + "\" must be a plain name inside content/";
    return nullptr;
  }
  auto loader = loaders_.find(kind);
  if (loader == loaders_.end()) {
    error = "no loader for assets of kind \"" + std::string(kind) + "\"";
    return nullptr;
  }
  std::shared_ptr<const Asset> asset = loader->second(*this, name, error);
  // Failures are not cached, so a later call tries the loader again.
  if (asset) cache_.emplace(std::move(key), asset);
  return asset;
}

bool Content::CheckSceneName(std::string_view name, std::string& error) const {
  const bool plain = !name.empty() && name.front() != '.' &&
                     name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
  if (!plain) {
    error = "\"" + std::string(name) +
            "\" is not a scene name (a scene is named by its file in content/scenes, without "
            "folders or extension)";
    return false;
  }
  std::error_code ec;
  // Something else by that name (a folder) is left to the reader, which says what it is.
  if (!std::filesystem::exists(ScenePath(name), ec)) {
    error = "the project has no scene \"" + std::string(name) + "\" (no file " +
            ScenePath(name).string() + ")";
    return false;
  }
  return true;
}

std::filesystem::path Content::ScenePath(std::string_view name) const {
  return root_ / "scenes" / (std::string(name) + ".json");
}

std::filesystem::path Content::PrefabPath(std::string_view name) const {
  return root_ / "prefabs" / (std::string(name) + ".json");
}

}  // namespace lc::data
