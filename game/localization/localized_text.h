#pragma once
// Fills the UI text on its own object, on its first frame, with the JSON table manager's value
// for `key` ("Localized text not found" when no table holds it).
#include <string>

#include "engine/core/component.h"

namespace lc {

template <class T>
class TypeBuilder;

class LocalizedText : public Behaviour {
 public:
  std::string key;  // designer

  void Start() override;

  static void Reflect(TypeBuilder<LocalizedText>& t);
};

}  // namespace lc
