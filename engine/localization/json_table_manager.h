#pragma once
// A second, JSON-based text table: {"items": [{"key": "...", "value": "..."}, ...]}, read from
// a file of the content folder. One instance is kept across scenes: the first to wake survives
// scene loads, and any later one destroys its own scene object.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace lc {

template <class T>
class TypeBuilder;

class JsonTableManager : public Behaviour {
 public:
  static constexpr std::string_view kNotFound = "Localized text not found";

  // The live instance, or null.
  static JsonTableManager* Instance();
  // The live instance's value for `key`; kNotFound when there is no instance.
  static std::string_view Lookup(std::string_view key);

  // Replaces the table with `<content>/<fileName>`. Logs "Cannot find file!" when it is missing
  // (or is not a file name inside the content folder); a file that does not parse is reported
  // with its line and column and leaves the table as it was; an item without a text "key" and
  // "value" is reported and skipped.
  void Load(const std::string& fileName);
  // The key's value, or kNotFound (which is every key before a table is loaded).
  std::string_view GetValue(std::string_view key) const;
  std::size_t size() const { return table_.size(); }

  void Awake() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<JsonTableManager>& t);

 private:
  std::map<std::string, std::string, std::less<>> table_;
};

}  // namespace lc
