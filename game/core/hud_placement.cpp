#include "game/core/hud_placement.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace lc {

HudPlacement HudPlacement::Capture(const GameObject& root) {
  HudPlacement p;
  p.Add(root, "");
  return p;
}

void HudPlacement::Add(const GameObject& object, const std::string& path) {
  Element e;
  e.path = path;
  if (const auto* rect = object.GetComponent<RectTransform>()) {
    e.anchorMin = rect->anchorMin();
    e.anchorMax = rect->anchorMax();
    e.pivot = rect->pivot();
    e.sizeDelta = rect->sizeDelta();
    e.anchoredPosition = rect->anchoredPosition();
    if (const auto* text = object.GetComponent<Text>()) e.fontSize = text->fontSize;
    if (const auto* scaler = object.GetComponent<CanvasScaler>()) {
      e.hasScaler = true;
      e.referenceResolution = scaler->referenceResolution;
    }
    elements_.push_back(e);
  }
  for (const Transform* child : object.transform().children()) {
    const GameObject& c = child->gameObject();
    Add(c, path.empty() ? c.name() : path + "/" + c.name());
  }
}

void HudPlacement::ApplyTo(GameObject& root) const {
  for (const Element& e : elements_) {
    Transform* t = e.path.empty() ? &root.transform() : root.transform().Find(e.path);
    if (!t) continue;
    GameObject& object = t->gameObject();
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) continue;
    rect->SetAnchorMin(e.anchorMin);
    rect->SetAnchorMax(e.anchorMax);
    rect->SetPivot(e.pivot);
    rect->SetSizeDelta(e.sizeDelta);
    rect->SetAnchoredPosition(e.anchoredPosition);
    if (auto* text = object.GetComponent<Text>(); text && e.fontSize > 0)
      text->fontSize = e.fontSize;
    if (auto* scaler = object.GetComponent<CanvasScaler>(); scaler && e.hasScaler)
      scaler->referenceResolution = e.referenceResolution;
  }
}

}  // namespace lc
