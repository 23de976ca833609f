#pragma once
// Social app events (level score, deaths, skills, weapon changes). `Instance` is the most
// recently created manager; logging uses no state of it, so events still go out after the scene
// that held it is gone (through the static Log, since a destroyed component cannot be called).
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace lc {

class SocialEventManager : public Behaviour {
 public:
  static Ref<SocialEventManager> Instance;

  void Awake() override;
  void SocialEvent(std::string_view tag, std::string_view content, std::string_view description);
  // The same, whether or not a manager is alive.
  static void Log(std::string_view tag, std::string_view content, std::string_view description);
  static void Reflect(TypeBuilder<SocialEventManager>&) {}
};

}  // namespace lc
