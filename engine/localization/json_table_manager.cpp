/*
 * Reads a JSON file of key and value texts into a map and answers lookups from it. The first
 * instance to wake records itself in a static reference, which Instance and the static Lookup
 * read, so callers need no pointer to the component. Until Load has filled the map, lookups give
 * kNotFound.
 */
#include "engine/localization/json_table_manager.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/json_file.h"

namespace lc {
namespace {

// Weak, so an instance of an earlier world reads as absent.
Ref<JsonTableManager>& Recorded() {
  static Ref<JsonTableManager> instance;
  return instance;
}

// Only relative names that stay inside the content folder.
bool IsContentFileName(std::string_view name) {
  if (name.empty()) return false;
  const std::filesystem::path path{std::string(name)};
  // On Windows a name such as "C:table.json" is relative yet has a root name, so is_absolute alone
  // would let it through.
  if (path.is_absolute() || path.has_root_name()) return false;
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

}  // namespace

JsonTableManager* JsonTableManager::Instance() {
  return Recorded().Get();
}

std::string_view JsonTableManager::Lookup(std::string_view key) {
  const JsonTableManager* manager = Instance();
  return manager ? manager->GetValue(key) : kNotFound;
}

void JsonTableManager::Awake() {
  // Returning before the newcomer records itself keeps the first instance, and its loaded table,
  // in use.
  if (JsonTableManager* live = Instance(); live && live != this) {
    World::Current().Destroy(gameObject());
    return;
  }
  Recorded().Set(this);
  World::Current().DontDestroyOnLoad(gameObject());
}

void JsonTableManager::OnDestroy() {
  // The comparison keeps a duplicate, which never recorded itself, from clearing the first
  // instance's record.
  if (Recorded().Get() == this) Recorded().Reset();
}

void JsonTableManager::Load(const std::string& fileName) {
  const std::filesystem::path file = data::Content::Current().root() / fileName;
  std::error_code ec;
  if (!IsContentFileName(fileName) || !std::filesystem::is_regular_file(file, ec)) {
    log::Error("Cannot find file!");
    log::Debug("JsonTableManager: no file '{}' in the content folder", fileName);
    return;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  nlohmann::json json;
  std::string error;
  if (!data::ParseJsonText(text, fileName, json, error)) {
    log::Error("{}", error);
    return;
  }
  // For a root that is not an object both iterators are end(), so the test below stops before
  // items is dereferenced.
  const auto items = json.is_object() ? json.find("items") : json.end();
  if (items == json.end() || !items->is_array()) {
    log::Error("{}: expected an object with an \"items\" array", fileName);
    return;
  }
  // The failure paths above return before this clear, so they keep the old table; an empty array
  // leaves an empty one.
  table_.clear();
  for (std::size_t i = 0; i < items->size(); ++i) {
    const nlohmann::json& item = (*items)[i];
    const auto key = item.is_object() ? item.find("key") : item.end();
    const auto value = item.is_object() ? item.find("value") : item.end();
    if (key == item.end() || value == item.end() || !key->is_string() || !value->is_string()) {
      log::Warn("{}: items[{}]: expected {{\"key\": text, \"value\": text}}; skipped", fileName, i);
      continue;
    }
    // A repeated key keeps its last value: keys a, b, a give two entries, the count logged below.
    table_.insert_or_assign(key->get<std::string>(), value->get<std::string>());
  }
  log::Info("Data loaded, dictionary contains: {} entries", table_.size());
}

// A found text is a view into table_, which the next Load clears, so copy it to keep it.
std::string_view JsonTableManager::GetValue(std::string_view key) const {
  if (auto it = table_.find(key); it != table_.end()) return it->second;
  return kNotFound;
}

void JsonTableManager::Reflect(TypeBuilder<JsonTableManager>& t) {
  // Bindable so a scene or a driver script can load a table; no code of the game does.
  t.Method("Load", &JsonTableManager::Load);
}

}  // namespace lc
