#pragma once
// A small component with one field of each common kind, for the data layer's tests.
#include <string>
#include <vector>

#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace lc::test {

class Probe : public Behaviour {
 public:
  float speed = 1;
  std::string label;
  std::string kind;  // written in data as "type", a name the component entry itself uses
  Ref<GameObject> target;
  bool awokeWithTarget = false;
  std::string labelAtAwake;
  void Awake() override {
    awokeWithTarget = target.Get() != nullptr;
    labelAtAwake = label;
  }
  void Bump() { speed += 1; }
  void SetSpeed(float s) { speed = s; }
  static void Reflect(TypeBuilder<Probe>& t) {
    t.Field("speed", &Probe::speed, "metres per second");
    t.Field("label", &Probe::label);
    t.Field("target", &Probe::target);
    t.Field("type", &Probe::kind);
    t.Method("Bump", &Probe::Bump);
    t.Method("SetSpeed", &Probe::SetSpeed);
  }
};

inline void RegisterProbe() {
  ComponentRegistry::Instance().Register<Behaviour, Behaviour>("Behaviour");
  ComponentRegistry::Instance().Register<Probe, Behaviour>("Probe");
}

}  // namespace lc::test
