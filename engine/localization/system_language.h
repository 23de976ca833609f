#pragma once
// The player's language as the desktop says it, in the form the localization tables are named
// ("English", "Portuguese", ...).
#include <string>
#include <string_view>

namespace lc::localization {

// "pt_BR.UTF-8" -> "Portuguese", "fr" -> "French"; "English" for "C", "POSIX", an empty value
// or a language we have no name for.
std::string LanguageFromLocale(std::string_view locale);

// The first set one of LC_ALL, LC_MESSAGES and LANG (the order the C library gives them),
// mapped with LanguageFromLocale.
std::string SystemLanguage();

}  // namespace lc::localization
