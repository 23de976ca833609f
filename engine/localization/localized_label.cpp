/*
 * Copies the service's text for key into the Text on the same object. Start subscribes to language
 * changes and fills the text once; each later change runs Refresh through the subscription.
 */
#include "engine/localization/localized_label.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/localization/localization_service.h"
#include "engine/ui/text.h"

namespace lc {

void LocalizedLabel::Refresh() {
  LocalizationService* service = LocalizationService::CurrentOrNull();
  Text* text = GetComponent<Text>();
  if (!service || !text) return;
  text->SetText(service->GetText(key));
}

void LocalizedLabel::Start() {
  LocalizationService* service = LocalizationService::CurrentOrNull();
  if (!service) {
    log::Warn("LocalizedLabel on {}: no localization service; the text is left as it is",
              gameObject().Path());
    return;
  }
  // A missing Text does not stop the subscription, so one added later is filled at the next
  // language change.
  if (!GetComponent<Text>())
    log::Warn("LocalizedLabel on {}: the object has no Text to fill", gameObject().Path());
  // The callback captures this, so the subscription must not outlive the label; as a member it is
  // dropped with the label at the latest.
  subscription_ = service->OnLanguageChanged([this] { Refresh(); });
  Refresh();
}

void LocalizedLabel::OnDestroy() {
  subscription_.Reset();
}

void LocalizedLabel::Reflect(TypeBuilder<LocalizedLabel>& t) {
  t.Field("key", &LocalizedLabel::key, "label key of the localization tables");
}

}  // namespace lc
