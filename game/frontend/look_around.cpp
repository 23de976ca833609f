#include "game/frontend/look_around.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_events.h"

namespace lc {

namespace {

bool StartsOnUi(int pointerId) {
  const EventSystem* events = EventSystem::current();
  return events && events->IsPointerOverUI(pointerId);
}

}  // namespace

void LookAround::Reflect(TypeBuilder<LookAround>& t) {
  t.Field("yawLimit", &LookAround::yawLimit, "degrees either side of the starting yaw");
  t.Field("pitchLimit", &LookAround::pitchLimit, "degrees up or down");
  t.Field("dragSpeed", &LookAround::dragSpeed, "degrees per screen height dragged");
  t.Field("turnSpeed", &LookAround::turnSpeed, "degrees per second with a key or a full stick");
}

void LookAround::Start() {
  startEuler_ = transform().eulerAngles();
}

void LookAround::Update() {
  const Input* input = Input::CurrentOrNull();
  if (!input) return;
  const float height = float(std::max(Screen::Current().height, 1));
  Vec2 drag{0};

  // One pointer drags: the first finger, else the mouse's button.
  if (input->touchCount() > 0) {
    for (int i = 0; i < input->touchCount(); ++i) {
      const Touch& t = input->GetTouch(i);
      if (t.phase == TouchPhase::Began && !dragging_ && !StartsOnUi(t.fingerId)) {
        dragging_ = true, dragId_ = t.fingerId, lastDrag_ = t.position;
      } else if (dragging_ && t.fingerId == dragId_) {
        drag += t.position - lastDrag_;
        lastDrag_ = t.position;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) dragging_ = false;
      }
    }
  } else if (input->GetMouseButtonDown(0) && !StartsOnUi(ui::kMousePointerId)) {
    dragging_ = true, dragId_ = ui::kMousePointerId, lastDrag_ = input->mousePosition();
  } else if (dragging_ && dragId_ == ui::kMousePointerId) {
    drag += input->mousePosition() - lastDrag_;
    lastDrag_ = input->mousePosition();
    if (!input->GetMouseButton(0)) dragging_ = false;
  }
  // The view follows the finger: dragging right brings what is on the left into view.
  yaw_ -= drag.x / height * dragSpeed;
  pitch_ += drag.y / height * dragSpeed;

  Vec2 steer{0};
  if (input->GetKey("Left") || input->GetKey("A")) steer.x -= 1;
  if (input->GetKey("Right") || input->GetKey("D")) steer.x += 1;
  if (input->GetKey("Up") || input->GetKey("W")) steer.y += 1;
  if (input->GetKey("Down") || input->GetKey("S")) steer.y -= 1;
  if (const Gamepad* pad = Gamepad::CurrentOrNull()) steer += pad->leftStick() + pad->rightStick();
  const float dt = Time::unscaledDeltaTime();
  yaw_ += std::clamp(steer.x, -1.0f, 1.0f) * turnSpeed * dt;
  pitch_ -= std::clamp(steer.y, -1.0f, 1.0f) * turnSpeed * dt;
  Apply();
}

void LookAround::Apply() {
  yaw_ = std::clamp(yaw_, -yawLimit, yawLimit);
  pitch_ = std::clamp(pitch_, -pitchLimit, pitchLimit);
  transform().SetEulerAngles(startEuler_ + Vec3(pitch_, yaw_, 0));
}

}  // namespace lc
