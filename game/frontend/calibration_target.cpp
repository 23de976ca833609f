#include "game/frontend/calibration_target.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frontend/menu_helpers.h"

namespace lc {

namespace {

void PlaceMarker(const Ref<RectTransform>& marker, bool shown, Vec2 pixel) {
  RectTransform* rect = marker.Get();
  if (!rect) return;
  rect->gameObject().SetActive(shown);
  if (shown) rect->transform().SetPosition(Vec3(pixel, 0));
}

bool PressOnButton(int pointerId) {
  const EventSystem* events = EventSystem::current();
  return events && events->IsPointerOverUI(pointerId);
}

}  // namespace

void CalibrationTarget::Reflect(TypeBuilder<CalibrationTarget>& t) {
  t.Field("board", &CalibrationTarget::board, "the target board, a collider facing the camera");
  t.Field("boardRadius", &CalibrationTarget::boardRadius, "world units");
  t.Field("fingerMarker", &CalibrationTarget::fingerMarker, "shown where the finger landed");
  t.Field("gameMarker", &CalibrationTarget::gameMarker, "shown where the game resolved it");
  t.Field("readout", &CalibrationTarget::readout, "the two points and the gap");
  t.Method("Press", &CalibrationTarget::Press);
}

void CalibrationTarget::Start() {
  if (GameObject* b = board.Get()) b->transform().SetPosition(places[0]);
  PlaceMarker(fingerMarker, false, {});
  PlaceMarker(gameMarker, false, {});
  ShowReadout();
}

void CalibrationTarget::Update() {
  const Input* input = Input::CurrentOrNull();
  if (!input) return;
  for (int i = 0; i < input->touchCount(); ++i) {
    const Touch& t = input->GetTouch(i);
    if (t.phase == TouchPhase::Began && !PressOnButton(t.fingerId)) Press(t.position);
  }
  if (input->touchCount() == 0 && input->GetMouseButtonDown(0) &&
      !PressOnButton(ui::kMousePointerId))
    Press(input->mousePosition());
}

void CalibrationTarget::Press(Vec2 pixel) {
  last_ = Reading{};
  last_.pressed = true;
  last_.finger = pixel;
  const Camera* camera = Camera::main();
  GameObject* target = board.Get();
  RaycastHit hit;
  if (camera && target && Physics::Raycast(camera->ScreenPointToRay(Vec3(pixel, 0)), hit) &&
      hit.gameObject() == target) {
    last_.hit = true;
    last_.game = Vec2(camera->WorldToScreenPoint(hit.point));
    last_.gap = glm::length(last_.game - last_.finger);
    const Vec3 centre = target->transform().position();
    const float fromCentre = glm::length(hit.point - centre) / std::max(boardRadius, 1e-3f);
    last_.ring = fromCentre <= 1 ? std::max(1, 10 - static_cast<int>(fromCentre * 10)) : 0;
    if (last_.ring > 0) {
      ++hits_;
      place_ = (place_ + 1) % static_cast<int>(places.size());
      target->transform().SetPosition(places[static_cast<std::size_t>(place_)]);
    }
  }
  PlaceMarker(fingerMarker, true, last_.finger);
  PlaceMarker(gameMarker, last_.hit, last_.game);
  ShowReadout();
}

void CalibrationTarget::ShowReadout() {
  Text* text = readout.Get();
  if (!text) return;
  std::string s;
  if (!last_.pressed) {
    // The scene's hint above says what to do.
  } else if (!last_.hit || last_.ring == 0) {
    s = fmt::format("{}\n{} {:.0f}, {:.0f}", TextForKey("labelCalibrationMissed"),
                    TextForKey("labelCalibrationFinger"), last_.finger.x, last_.finger.y);
  } else {
    s = fmt::format("{} {:.0f}, {:.0f}   {} {:.0f}, {:.0f}\n{} {:.1f} px   {} {}",
                    TextForKey("labelCalibrationFinger"), last_.finger.x, last_.finger.y,
                    TextForKey("labelCalibrationGame"), last_.game.x, last_.game.y,
                    TextForKey("labelCalibrationGap"), last_.gap,
                    TextForKey("labelCalibrationRing"), last_.ring);
  }
  text->SetText(s);
}

}  // namespace lc
