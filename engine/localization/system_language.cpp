/*
 * Turns the locale settings of the environment into a table name in English. SystemLanguage picks
 * the variable, and LanguageFromLocale cuts out its language code and looks it up, with kDefault
 * for whatever finds no match.
 */
#include "engine/localization/system_language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace lc::localization {
namespace {

constexpr std::string_view kDefault = "English";

// ISO 639-1 codes of the languages a table is likely to be made for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kLanguages{{
    {"ar", "Arabic"},     {"cs", "Czech"},     {"da", "Danish"},   {"de", "German"},
    {"el", "Greek"},      {"en", "English"},   {"es", "Spanish"},  {"fi", "Finnish"},
    {"fr", "French"},     {"he", "Hebrew"},    {"hi", "Hindi"},    {"hu", "Hungarian"},
    {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"}, {"ko", "Korean"},
    {"nl", "Dutch"},      {"no", "Norwegian"}, {"pl", "Polish"},   {"pt", "Portuguese"},
    {"ru", "Russian"},    {"sv", "Swedish"},   {"tr", "Turkish"},  {"zh", "Chinese"},
}};

}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; some desktops write "pt-BR".
  const std::size_t end = locale.find_first_of("_-.@");
  // For "pt_BR.UTF-8" end is 2 and the code is "pt"; without a separator end is npos and substr
  // takes the whole value.
  std::string code(locale.substr(0, end));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Bokmål and Nynorsk have their own codes but share the Norwegian entry.
  if (code == "nb" || code == "nn") code = "no";
  for (const auto& [iso, name] : kLanguages)
    if (iso == code) return std::string(name);
  return std::string(kDefault);
}

std::string SystemLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, but the first non-empty one decides: LC_ALL "C" gives
    // English even when LANG is "fr_FR".
    if (value && *value) return LanguageFromLocale(value);
  }
  return std::string(kDefault);
}

}  // namespace lc::localization
