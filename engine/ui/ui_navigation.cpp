// The event system's keyboard and gamepad part, and the mouse's hover (see event_system.h).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace lc {

namespace {

struct Candidate {
  Button* button;
  Vec2 centre;
};

Button* ButtonAt(Vec2 pixel) {
  UiSystem* ui = UiSystem::CurrentOrNull();
  Graphic* hit = ui ? ui->Raycast(pixel) : nullptr;
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (auto* b = t->gameObject().GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

void Gather(const GameObject& go, std::vector<Candidate>& out) {
  if (!go.activeInHierarchy() || go.IsDestroying()) return;
  if (auto* b = go.GetComponent<Button>(); b && b->navigable && b->IsInteractable()) {
    if (const auto* rect = go.GetComponent<RectTransform>()) {
      const ui::Rect r = rect->screenRect();
      const Vec2 centre = r.center();
      const Screen& s = Screen::Current();
      const bool onScreen = centre.x >= 0 && centre.y >= 0 && centre.x <= float(s.width) &&
                            centre.y <= float(s.height);
      // Only where a press would land on it: nothing covers it.
      if (onScreen && ButtonAt(centre) == b) out.push_back({b, centre});
    }
  }
  for (const Transform* child : go.transform().children()) Gather(child->gameObject(), out);
}

// The navigable buttons a press could reach now.
std::vector<Candidate> Reachable() {
  std::vector<Candidate> out;
  if (UiSystem* ui = UiSystem::CurrentOrNull())
    for (Canvas* canvas : ui->rootCanvases()) Gather(canvas->gameObject(), out);
  return out;
}

const Candidate* FindCandidate(const std::vector<Candidate>& all, const GameObject* object) {
  for (const Candidate& c : all)
    if (&c.button->gameObject() == object) return &c;
  return nullptr;
}

// Reading order: rows from the top (a few pixels of slack), then left to right.
bool ReadsBefore(const Candidate& a, const Candidate& b) {
  if (std::abs(a.centre.y - b.centre.y) > 8) return a.centre.y > b.centre.y;
  return a.centre.x < b.centre.x;
}

// Looked up once: a lookup by name searches SDL's whole key table.
struct Keys {
  int up = Input::Scancode("Up"), down = Input::Scancode("Down"), left = Input::Scancode("Left"),
      right = Input::Scancode("Right"), tab = Input::Scancode("Tab"),
      enter = Input::Scancode("Return"), keypadEnter = Input::Scancode("Keypad Enter"),
      leftShift = Input::Scancode("Left Shift"), rightShift = Input::Scancode("Right Shift");
  int padUp = Gamepad::InputFromName("dpup"), padDown = Gamepad::InputFromName("dpdown"),
      padLeft = Gamepad::InputFromName("dpleft"), padRight = Gamepad::InputFromName("dpright"),
      padA = Gamepad::InputFromName("a"), padB = Gamepad::InputFromName("b"),
      padStart = Gamepad::InputFromName("start");
};

const Keys& keys() {
  static const Keys k;
  return k;
}

bool KeyDown(const Input& input, int scancode) {
  return scancode > 0 && input.GetKeyDown(scancode);
}

bool PadPressed(const Gamepad* pad, int id) {
  return pad && id >= 0 && pad->Pressed(id);
}

}  // namespace

void EventSystem::UpdateHover() {
  const Input* input = Input::CurrentOrNull();
  if (!input || input->touchSupported()) {
    hovered_.Reset();
    return;
  }
  const Vec2 mouse = input->mousePosition();
  GameObject* hovered = hovered_.Get();
  // A raycast only when the mouse moved or what it was over went away.
  if (mouse == lastMouse_ && (!hovered || hovered->activeInHierarchy())) return;
  lastMouse_ = mouse;
  Button* b = ButtonAt(mouse);
  hovered_.Set(b ? &b->gameObject() : nullptr);
}

void EventSystem::Navigate() {
  UpdateHover();
  Input* input = Input::CurrentOrNull();
  if (!input) return;
  const Gamepad* pad = Gamepad::CurrentOrNull();

  const Keys& k = keys();
  Vec2 direction{0};
  if (KeyDown(*input, k.up) || PadPressed(pad, k.padUp)) direction = {0, 1};
  if (KeyDown(*input, k.down) || PadPressed(pad, k.padDown)) direction = {0, -1};
  if (KeyDown(*input, k.left) || PadPressed(pad, k.padLeft)) direction = {-1, 0};
  if (KeyDown(*input, k.right) || PadPressed(pad, k.padRight)) direction = {1, 0};
  if (pad) {
    // The stick moves once each time it is pushed past half way.
    const Vec2 stick = pad->leftStick();
    int dir = -1;
    if (glm::length(stick) > 0.5f)
      dir = std::abs(stick.x) > std::abs(stick.y) ? (stick.x > 0 ? 1 : 3) : (stick.y > 0 ? 0 : 2);
    if (dir >= 0 && dir != lastStick_) {
      constexpr Vec2 kDirs[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
      direction = kDirs[dir];
    }
    lastStick_ = dir;
  }
  const bool tab = KeyDown(*input, k.tab);
  const bool shift = input->GetKey(k.leftShift) || input->GetKey(k.rightShift);
  const bool submit =
      KeyDown(*input, k.enter) || KeyDown(*input, k.keypadEnter) || PadPressed(pad, k.padA);
  const bool padBack = PadPressed(pad, k.padB);
  if (PadPressed(pad, k.padStart)) input->PressBack();

  // A selection that went away (its panel closed) or cannot be reached is dropped.
  if (GameObject* selected = selected_.Get()) {
    const Button* b = selected->GetComponent<Button>();
    if (!selected->activeInHierarchy() || !b || !b->navigable || !b->IsInteractable())
      selected_.Reset();
  }
  if (direction == Vec2(0) && !tab && !submit && !padBack) return;

  if (padBack && !Reachable().empty()) input->PressBack();
  if (direction != Vec2(0))
    Move(direction);
  else if (tab)
    Cycle(shift ? -1 : 1);
  if (submit)
    if (GameObject* selected = selected_.Get())
      if (Button* b = selected->GetComponent<Button>()) b->Click();
}

void EventSystem::Move(Vec2 direction) {
  const std::vector<Candidate> all = Reachable();
  if (all.empty()) return;
  const Candidate* from = FindCandidate(all, selected_.Get());
  if (!from) {
    selected_.Set(&std::min_element(all.begin(), all.end(), ReadsBefore)->button->gameObject());
    return;
  }
  const Candidate* best = nullptr;
  float bestScore = 0;
  for (const Candidate& c : all) {
    if (&c == from) continue;
    const Vec2 v = c.centre - from->centre;
    const float along = glm::dot(v, direction);
    if (along <= 1) continue;
    const float across = std::abs(v.x * direction.y - v.y * direction.x);
    // Straight ahead wins over nearer but far to the side.
    const float score = along + 2 * across;
    if (!best || score < bestScore) best = &c, bestScore = score;
  }
  if (best) selected_.Set(&best->button->gameObject());
}

void EventSystem::Cycle(int step) {
  std::vector<Candidate> all = Reachable();
  if (all.empty()) return;
  std::sort(all.begin(), all.end(), ReadsBefore);
  const Candidate* from = FindCandidate(all, selected_.Get());
  const int n = static_cast<int>(all.size());
  const int at = from ? static_cast<int>(from - all.data()) : (step > 0 ? -1 : 0);
  selected_.Set(&all[static_cast<std::size_t>(((at + step) % n + n) % n)].button->gameObject());
}

}  // namespace lc
