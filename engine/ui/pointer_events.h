#pragma once
// Pointer events the EventSystem delivers to components of the pressed UI object (or its
// nearest ancestor that handles the event). A component takes part by deriving from the handler
// it needs besides Behaviour:
//
//   class WeaponButton : public Behaviour, public ui::PointerDownHandler { ... };
#include "engine/core/math.h"

namespace lc {
class GameObject;
}

namespace lc::ui {

// The mouse's primary button is one pointer; touches use their finger id.
inline constexpr int kMousePointerId = -1;

struct PointerEvent {
  int pointerId = kMousePointerId;
  Vec2 position{0};       // screen pixels, origin bottom left
  Vec2 pressPosition{0};  // where the pointer went down
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
};

// Sent to the object the pointer went down on, wherever it is released.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};

// Sent when the pointer is released over the same object it went down on.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};

}  // namespace lc::ui
