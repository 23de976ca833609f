#include "engine/localization/localization_service.h"

#include <cassert>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/localization/listener_list.h"
#include "engine/localization/system_language.h"
#include "engine/localization/text_table_csv.h"
#include "engine/store/preferences.h"

namespace lc {

using localization::TextTable;

namespace {

constexpr std::size_t kMaxLanguageName = 64;

// The name becomes part of a file path, so dots and slashes are refused: "pt-BR" passes, "../x"
// does not. The limit counts bytes, and letters beyond ASCII fail.
bool IsTableName(std::string_view language) {
  if (language.empty() || language.size() > kMaxLanguageName) return false;
  for (const char c : language) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == ' ' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

struct LocalizationService::Impl {
  struct Loaded {
    std::string tableLanguage;               // the language whose file was read
    std::shared_ptr<const TextTable> table;  // shared between a language and its fallback
  };

  std::filesystem::path contentRoot;
  store::Preferences* preferences = nullptr;
  std::string language;
  // Points into loaded, whose map nodes stay put when further languages are added; an entry must
  // not be erased while this refers to it.
  const Loaded* current = nullptr;
  std::map<std::string, Loaded, std::less<>> loaded;
  std::shared_ptr<localization::ListenerList> listeners =
      std::make_shared<localization::ListenerList>();

  std::filesystem::path TablePath(std::string_view lang) const {
    return contentRoot / "Localization" / (std::string(lang) + ".csv");
  }

  // Null when the file does not exist; an unreadable or broken file is reported.
  std::shared_ptr<const TextTable> ReadTable(std::string_view lang) const {
    const std::filesystem::path file = TablePath(lang);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    const std::string shown = fmt::format("Localization/{}.csv", lang);
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
      log::Error("{}: cannot be opened", shown);
      // An empty table rather than null, so Load keeps this language as its own instead of falling
      // back to English.
      return std::make_shared<const TextTable>();
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<localization::TableProblem> problems;
    auto table = std::make_shared<const TextTable>(localization::ParseTextTableCsv(text, problems));
    for (const auto& p : problems) log::Warn("{}:{}: {}", shown, p.line, p.message);
    return table;
  }

  // Each name is resolved once, and the outcome is cached even when it is the fallback. Without a
  // French.csv, Load("French") loads English and stores a copy of that entry under "French": its
  // tableLanguage is "English" and both entries share one table. A file added later is therefore
  // not picked up by this service.
  const Loaded& Load(std::string_view lang) {
    if (auto it = loaded.find(lang); it != loaded.end()) return it->second;
    Loaded entry;
    std::shared_ptr<const TextTable> table;
    if (IsTableName(lang)) {
      table = ReadTable(lang);
    } else {
      log::Warn("localization: '{}' is not a language name; it reads the {} table", lang,
                kFallbackLanguage);
    }
    if (table) {
      entry = {std::string(lang), std::move(table)};
    } else if (lang != kFallbackLanguage) {
      if (IsTableName(lang))
        log::Info("Localization/{}.csv: not found; {} reads the {} table", lang, lang,
                  kFallbackLanguage);
      // The recursion ends after one step, because the fallback language takes the branch below
      // when its file is missing.
      entry = Load(kFallbackLanguage);
    } else {
      log::Error("Localization/{}.csv: not found; every text reads as a missing key",
                 kFallbackLanguage);
      entry = {std::string(lang), std::make_shared<const TextTable>()};
    }
    return loaded.emplace(std::string(lang), std::move(entry)).first->second;
  }
};

LocalizationService* LocalizationService::current_ = nullptr;

LocalizationService::LocalizationService(std::filesystem::path contentRoot,
                                         store::Preferences* preferences)
    : impl_(std::make_unique<Impl>()) {
  assert(!current_ && "one LocalizationService at a time: destroy the old one first");
  impl_->contentRoot = std::move(contentRoot);
  impl_->preferences = preferences;
  std::string remembered;
  if (preferences && preferences->HasKey(kPreferenceKey)) {
    remembered = preferences->GetString(kPreferenceKey);
    if (!IsTableName(remembered)) {
      log::Warn(
          "localization: the remembered language '{}' is not a language name; using the "
          "system language",
          remembered);
      remembered.clear();
    }
  }
  impl_->language = remembered.empty() ? localization::SystemLanguage() : remembered;
  impl_->current = &impl_->Load(impl_->language);
  // Registered last, so a constructor that throws earlier leaves no pointer to a dead object.
  current_ = this;
}

LocalizationService::~LocalizationService() {
  if (current_ == this) current_ = nullptr;
}

LocalizationService& LocalizationService::Current() {
  assert(current_ && "no LocalizationService: the app (or the test) constructs one");
  return *current_;
}

LocalizationService* LocalizationService::CurrentOrNull() {
  return current_;
}

const std::string& LocalizationService::language() const {
  return impl_->language;
}

const std::string& LocalizationService::tableLanguage() const {
  return impl_->current->tableLanguage;
}

void LocalizationService::SetLanguage(std::string_view language) {
  if (!IsTableName(language)) {
    log::Warn("localization: '{}' is not a language name; the language stays {}", language,
              impl_->language);
    return;
  }
  impl_->current = &impl_->Load(language);
  impl_->language = std::string(language);
  if (impl_->preferences) impl_->preferences->SetString(kPreferenceKey, impl_->language);
  // Listeners run with language and table already switched, so GetText inside one gives the new
  // texts; one that calls SetLanguage starts a nested notification.
  impl_->listeners->Notify();
}

std::string LocalizedTextOrKey(std::string_view key) {
  LocalizationService* service = LocalizationService::CurrentOrNull();
  return service ? service->GetText(key) : std::string(key);
}

std::string LocalizationService::GetText(std::string_view key, std::string_view language) {
  if (key.empty() || language.empty()) return "[EMPTY]";
  // Load returns an entry for any name, if need be with an empty table, so the table pointer is
  // never null here.
  const TextTable& table = *impl_->Load(language).table;
  if (auto it = table.find(key); it != table.end()) return it->second;
  return fmt::format("[ERROR KEY {}]", key);
}

LanguageSubscription LocalizationService::OnLanguageChanged(std::function<void()> listener) {
  // The subscription gets only a weak reference to the list, so it does not keep the list alive
  // after the service.
  return LanguageSubscription(impl_->listeners, impl_->listeners->Add(std::move(listener)));
}

const std::filesystem::path& LocalizationService::contentRoot() const {
  return impl_->contentRoot;
}

std::filesystem::path LocalizationService::TablePath(std::string_view language) const {
  return impl_->TablePath(language);
}

}  // namespace lc
