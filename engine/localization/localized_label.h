#pragma once
// Fills the UI text on its own object with the localization service's text for `key` in the
// current language: on its first frame, and again after every language change (also while the
// object is inactive, so it shows the right language when it is shown again).
#include <string>

#include "engine/core/component.h"
#include "engine/localization/language_subscription.h"

namespace lc {

template <class T>
class TypeBuilder;

class LocalizedLabel : public Behaviour {
 public:
  std::string key;  // label key in the localization tables (designer)

  // Sets the text now; does nothing without a service or a Text on the object.
  void Refresh();

  void Start() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<LocalizedLabel>& t);

 private:
  LanguageSubscription subscription_;
};

}  // namespace lc
