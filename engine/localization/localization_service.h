#pragma once
// The localization service: the current language, its table, and texts by label key.
//
// An explicit engine singleton in the pattern of World: the app constructs one (with the content
// folder and the preference store) and it registers itself as current; its destructor clears
// that. Tests construct their own.
//
// Tables are `<content>/Localization/<Language>.csv` (see text_table_csv.h), loaded when first
// needed and then kept. A language other than "English" without a table reads the English one.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/localization/language_subscription.h"

namespace lc {

namespace store {
class Preferences;
}

class LocalizationService {
 public:
  // Where the service remembers the language in the preference store.
  static constexpr std::string_view kPreferenceKey = "localization";
  static constexpr std::string_view kFallbackLanguage = "English";

  // The initial language is the one remembered under kPreferenceKey, else the system language
  // (LC_ALL, LC_MESSAGES, LANG), else "English". `preferences` may be null: then nothing is
  // remembered. Both must outlive the service.
  LocalizationService(std::filesystem::path contentRoot, store::Preferences* preferences);
  ~LocalizationService();
  LocalizationService(const LocalizationService&) = delete;
  LocalizationService& operator=(const LocalizationService&) = delete;

  static LocalizationService& Current();
  static LocalizationService* CurrentOrNull();

  // The language as last set ("French" stays "French" even when it reads the English table).
  const std::string& language() const;
  // The language whose table the current language reads: itself, or "English" in its place.
  const std::string& tableLanguage() const;
  // Loads that language's table, remembers the language and tells every listener. A name that
  // cannot be a table's name (empty, or other than letters, digits, ' ', '-', '_') is refused
  // with a log line, since it may come from a save file and ends up in a path.
  void SetLanguage(std::string_view language);

  // "[EMPTY]" when `key` or `language` is empty, "[ERROR KEY <key>]" when the language's table
  // has no such key, the key's text otherwise.
  std::string GetText(std::string_view key, std::string_view language);
  // The same in the current language.
  std::string GetText(std::string_view key) { return GetText(key, language()); }

  // `listener` runs after each SetLanguage until the subscription is dropped.
  [[nodiscard]] LanguageSubscription OnLanguageChanged(std::function<void()> listener);

  const std::filesystem::path& contentRoot() const;
  std::filesystem::path TablePath(std::string_view language) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  static LocalizationService* current_;
};

// The current service's text for `key` in its current language; the key itself when no service
// runs (a headless tool, a test without tables), so a screen still shows something readable.
std::string LocalizedTextOrKey(std::string_view key);

}  // namespace lc
