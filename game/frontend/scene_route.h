#pragma once
// What a front-end screen asks of the scene it loads next, kept across the load: the extras
// panel's Help opens the tips screen as a help screen (no level loads behind it), and the help
// screen's way back opens the menu on its extras panel. A request names the one scene it is for
// and is taken once; a scene that takes requests clears one meant for another, so a request
// left over by a load that went elsewhere never reaches a later scene.
#include <string>
#include <string_view>

#include "game/core/mono_singleton.h"

namespace lc {

template <class T>
class TypeBuilder;

class SceneRoute final : public MonoSingleton<SceneRoute> {
 public:
  enum class Purpose {
    None,    // the scene's own start
    Help,    // the tips screen as the extras panel's help
    Extras,  // the menu back on its extras panel
  };

  // Replaces any request not yet taken.
  static void Request(std::string_view scene, Purpose purpose);
  // The purpose asked for `scene`, or None; clears the request either way. Makes no route object
  // when nothing was ever asked.
  static Purpose Take(std::string_view scene);

  static void Reflect(TypeBuilder<SceneRoute>& t);

 private:
  std::string scene_;
  Purpose purpose_ = Purpose::None;
};

}  // namespace lc
