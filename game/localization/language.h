#pragma once
// One selectable language: the localization service's name for it (also its table's name) and
// the name shown on the language button, in the language itself.
#include <string>

namespace lc {

struct Language {
  std::string LocalizationKey;  // "Portuguese"
  std::string Label;            // "PORTUGUÊS"
  int ID = 0;                   // carried along; nothing reads it
};

}  // namespace lc
