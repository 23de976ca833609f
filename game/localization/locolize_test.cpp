/*
 * Shows the service's language in a status text and lets three button methods change it, all
 * through the shared Switch. Without a service nothing happens. Without a text the language still
 * changes, because Switch sets it before it looks for the text.
 */
#include "game/localization/locolize_test.h"

#include <fmt/format.h>

#include "engine/core/type_builder.h"
#include "engine/localization/localization_service.h"
#include "engine/ui/text.h"

namespace lc {

void LocolizeTest::Start() {
  LocalizationService* service = LocalizationService::CurrentOrNull();
  Text* text = CurrentText.Get();
  // With either one missing, the text keeps what it already showed.
  if (!service || !text) return;
  text->SetText(fmt::format("Current localization - {}", service->language()));
}

void LocolizeTest::English() {
  Switch("English", "localization1");
}
void LocolizeTest::Russian() {
  Switch("Russian", "localization2");
}
void LocolizeTest::French() {
  Switch("French", "localization3");
}

// Example: Russian() makes "Russian" the service's language and then shows the English table's
// entry for "localization2".
void LocolizeTest::Switch(const char* language, const char* sampleKey) {
  LocalizationService* service = LocalizationService::CurrentOrNull();
  if (!service) return;
  service->SetLanguage(language);
  // The samples are read from the English table whatever the language: they name each language.
  if (Text* text = CurrentText.Get())
    text->SetText(fmt::format("Current localization {}", service->GetText(sampleKey, "English")));
}

void LocolizeTest::Reflect(TypeBuilder<LocolizeTest>& t) {
  t.Field("CurrentText", &LocolizeTest::CurrentText, "the panel's status text");
  t.Method("English", &LocolizeTest::English);
  t.Method("Russian", &LocolizeTest::Russian);
  t.Method("French", &LocolizeTest::French);
}

}  // namespace lc
