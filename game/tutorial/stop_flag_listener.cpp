#include "game/tutorial/stop_flag_listener.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "game/audio/audio_manager.h"
#include "game/tutorial/stop_circle_toggle.h"
#include "game/tutorial/tutorial_manager.h"

namespace lc {
namespace {

void On(const Ref<StopCircleToggle>& ring) {
  if (StopCircleToggle* r = ring.Get()) r->ToggleOn();
}
void Off(const Ref<StopCircleToggle>& ring) {
  if (StopCircleToggle* r = ring.Get()) r->ToggleOff();
}

}  // namespace

void StopFlagListener::Reflect(TypeBuilder<StopFlagListener>& t) {
  t.Field("innerTimeToStay", &StopFlagListener::innerTimeToStay, "seconds to the inner ring");
  t.Field("middleTimeToStay", &StopFlagListener::middleTimeToStay, "seconds to the middle ring");
  t.Field("outerTimeToStay", &StopFlagListener::outerTimeToStay,
          "seconds to the outer ring and the step");
  t.Field("active", &StopFlagListener::active, "something stands inside");
  t.Field("completed", &StopFlagListener::completed, "the step was sent");
  t.Field("inner", &StopFlagListener::inner);
  t.Field("middle", &StopFlagListener::middle);
  t.Field("outer", &StopFlagListener::outer);
  t.Field("eventName", &StopFlagListener::eventName, "the director's step to enter");
  t.Field("mgn", &StopFlagListener::mgn, "the tutorial director");
}

void StopFlagListener::OnEnable() {
  active = false;
  completed = false;
}

void StopFlagListener::OnTriggerEnter(Collider&) {
  active = true;
  entryTime = Time::time();
}

void StopFlagListener::OnTriggerExit(Collider&) {
  active = false;
  Off(inner);
  Off(middle);
  Off(outer);
}

void StopFlagListener::Update() {
  if (!active) return;
  const double t = Time::time() - entryTime;
  if (t > innerTimeToStay) On(inner);
  if (t > middleTimeToStay) On(middle);
  if (t > outerTimeToStay && !completed) {
    completed = true;
    On(outer);
    AudioManager::Instance().Play3DSound("Critical", transform().position());
    if (TutorialManager* director = mgn.Get()) director->gameObject().SendMessage(eventName);
  }
}

}  // namespace lc
