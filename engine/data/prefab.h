/*
 * Keeps one parsed object description with its name and source path, read-only once constructed.
 */
#pragma once
// A prefab: an object tree described in content/prefabs/<name>.json, copied by Instantiate.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"

namespace lc::data {

class Prefab final : public Asset {
 public:
  static constexpr const char* kAssetKind = "prefab";
  static std::shared_ptr<const Prefab> Load(const std::filesystem::path& file, std::string name,
                                            std::string& error);
  // Parameters are taken by value and moved into the members, so a caller that moves its JSON in,
  // as Load does, avoids copying the whole tree.
  Prefab(std::string name, std::string file, nlohmann::json root)
      : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)) {}
  // References into this object: keep the Prefab alive while using them.
  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  const nlohmann::json& root() const { return root_; }

 private:
  std::string name_;
  std::string file_;
  nlohmann::json root_;
};

}  // namespace lc::data
