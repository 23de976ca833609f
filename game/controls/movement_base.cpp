#include "game/controls/movement_base.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/save_services.h"
#include "engine/ui/box_collider_2d.h"
#include "game/controls/desktop_controls.h"
#include "game/core/gameplay_stats.h"
#include "game/services/analytics_event.h"

namespace lc {

void ScreenPresses::Gather() {
  // Old points stay in the array, so count alone says which are valid. Without an Input there are
  // no presses.
  count = 0;
  const Input* input = Input::CurrentOrNull();
  if (!input) return;
  for (int i = 0; i < input->touchCount(); ++i) Add(input->GetTouch(i).position);
  if (input->GetMouseButton(0)) Add(input->mousePosition());
}

BoxCollider2D* FindControlCollider(const GameObject& object) {
  return object.GetComponentInParent<BoxCollider2D>();
}

bool InsideControl(const BoxCollider2D* collider, Vec2 pixel) {
  // A switched-off collider is a control that cannot be touched (the tutorial locks them).
  return collider && collider->isActiveAndEnabled() && collider->bounds().Contains(pixel);
}

void MovementBase::Reflect(TypeBuilder<MovementBase>& t) {
  t.Field("Selection", &MovementBase::Selection, "the knob that follows the finger, or null");
  t.Method("ResetAnalog", &MovementBase::ResetAnalog);
}

BoxCollider2D* MovementBase::Area() const {
  if (!area_) area_.Set(FindControlCollider(gameObject()));
  return area_.Get();
}

bool MovementBase::isInside(Vec2 pixel) const {
  return InsideControl(Area(), pixel);
}

void MovementBase::processPixel(Vec2 pixel) {
  _pixel = pixel;
  const Vec2 offset = pixel - _center;
  // Normalizing a zero vector would give NaN, so a finger exactly on the centre yields no
  // direction.
  _delta = glm::dot(offset, offset) > 0 ? glm::normalize(offset) : Vec2(0);
  _isPressed = true;
  _isActive = true;
}

void MovementBase::ResetAnalog() {
  // Moves the stamp back by a whole window, so the elapsed time in Update is at least the window
  // and the direction drops at the next frame without a press. A finger still steering stamps it
  // afresh.
  _movementPreservationTime -= _maxMovementPreservationTime;
}

void MovementBase::SendEvent(const char* name) const {
  SendAnalyticsEvent(analyticsManager.Get(), name);
}

void MovementBase::Start() {
  World& world = World::Current();
  GameObject* manager = world.Find("GameManager");
  if (const GameplayStats* stats = manager ? manager->GetComponent<GameplayStats>() : nullptr) {
    _inputDelay = stats->movementInputDelay;
    _maxMovementPreservationTime = stats->movementMaxMovementPreservationTime;
  } else {
    log::Error(
        "{}: no GameplayStats on an object named \"GameManager\"; the pad keeps its "
        "default delay {} s and window {} s",
        gameObject().Path(), _inputDelay, _maxMovementPreservationTime);
  }
  _center = Vec2(transform().position());
  _inputMoment = -1;
  _lerpTime = 0;
  firstStop = true;
  analyticsManager.Set(world.FindWithTag("AnalyticsManager"));
  if (!Area()) log::Error("{}: the movement pad has no BoxCollider2D", gameObject().Path());
  desktop_.Set(world.FindObjectOfType<DesktopControls>());
}

void MovementBase::Update() {
  const double now = Time::time();
  // Saved before the flag is cleared, since a release shows as pressed last frame and not pressed
  // now.
  _wasPressed = _isPressed;
  _isPressed = false;
  // The layout may have moved the pad since the start (a window resize): steer around where it is.
  _center = Vec2(transform().position());

  // The fingers on the pad, the lowest touch index first; a key or stick presses the pad as a
  // finger at its rim in that direction would, after every real pointer.
  presses_.Gather();
  if (Vec2 direction; desktop_ && desktop_->MoveDirection(direction)) {
    const BoxCollider2D* area = Area();
    const Vec2 size = area ? area->bounds().size() : Vec2(0);
    // On a 200 by 160 pad the point lies 0.4 × 160 = 64 pixels from the centre, inside the 80
    // pixel half-height.
    presses_.Add(_center + direction * (0.4f * std::min(size.x, size.y)));
  }
  for (int i = 0; i < presses_.count; ++i) {
    const Vec2 pixel = presses_.points[static_cast<std::size_t>(i)];
    if (!isInside(pixel)) continue;
    _isPressed = true;
    // A negative moment means no press is under way. The start is stamped once and shared by all
    // fingers, so changing fingers without a gap does not restart the delay.
    if (_inputMoment < 0) {
      SendEvent("analogTouched");
      _inputMoment = now;
      firstStop = true;
    }
    if (now - _inputMoment > _inputDelay) {
      // Restamped on each steered frame, so the window runs from the last one: steering until 14.0
      // s with a 2.5 s window keeps the direction until 16.5 s.
      _movementPreservationTime = now;
      processPixel(pixel);
      break;
    }
  }

  if (!_isPressed) {
    const store::Preferences* prefs = store::CurrentPrefs();
    const bool autoMoveOff = prefs && prefs->GetInt("AutoMove", 0) == 1;
    // A press released before it steered, or automatic movement off, cuts the window.
    if ((_wasPressed && now - _inputMoment <= _inputDelay) || autoMoveOff) {
      if (!autoMoveOff) SendEvent("analogInterrupt");
      ResetAnalog();
    }
    if (now - _movementPreservationTime >= _maxMovementPreservationTime) {
      if (firstStop) {
        SendEvent("analogStopped");
        firstStop = false;
      }
      _delta = Vec2(0);
      _isActive = false;
    }
    // Cleared after the interrupt test above, which still needs the start of the press.
    _inputMoment = -1;
  }
  MoveKnob(now);
}

void MovementBase::MoveKnob(double now) {
  GameObject* knob = Selection.Get();
  // A press still waiting out its delay leaves the knob alone. Once steering, the zeroed _lerpTime
  // makes the next return ease in from the start.
  if (_isPressed && _isActive && isInside(_pixel) && now - _inputMoment > _inputDelay) {
    _lerpTime = 0;
    if (knob) {
      Transform& t = knob->transform();
      t.SetPosition({_pixel.x, _pixel.y, t.position().z});
    }
  } else if (knob && now - _movementPreservationTime >= _maxMovementPreservationTime) {
    // Each frame closes the fraction _lerpTime of the distance left: settled in about 2 s.
    if (_lerpTime < 1) {
      Transform& t = knob->transform();
      const Vec2 from(t.position());
      const Vec2 to(transform().position());
      const Vec2 p = from + (to - from) * _lerpTime;
      t.SetPosition({p.x, p.y, 0});
      _lerpTime += Time::deltaTime() * 0.5f;
    }
  }
}

}  // namespace lc
