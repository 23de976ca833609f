#pragma once
// The game-wide singleton component: `T::Instance()` returns the one live T, found among the
// loaded scenes' objects or, when there is none, made on a new object named after the type that
// survives scene loads. A destroyed instance counts as absent, so the next call finds or makes
// another.
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace lc {

template <class T>
class MonoSingleton : public Behaviour {
 public:
  static T& Instance() {
    if (T* live = Recorded().Get()) return *live;
    World& world = World::Current();
    if (T* found = world.FindObjectOfType<T>(true)) {
      Recorded().Set(found);
      return *found;
    }
    const std::string_view name = ComponentRegistry::Instance().Get<T>().name();
    log::Info("{}: creating another instance", name);
    GameObject& go = world.CreateObject(std::string(name), &world.persistentScene());
    T& made = go.AddComponent<T>();
    Recorded().Set(&made);
    return made;
  }
  static bool HasInstance() { return Recorded().Get() != nullptr; }

 private:
  // The recorded instance is a weak handle, so a stale one from an earlier world reads empty.
  static Ref<T>& Recorded() {
    static Ref<T> instance;
    return instance;
  }
};

}  // namespace lc
