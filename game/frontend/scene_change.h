#pragma once
// The front end's way from one scene to the next: fade the screen out with the FadingScene on the
// leaving scene's object, wait as many seconds of game time as BeginFade(1) answers, then load
// the next scene in place of the current one.
#include <string>
#include <string_view>

#include "engine/core/routine.h"

namespace lc {

class GameObject;

// Loads `name` at the end of the frame, replacing the loaded scenes; logs when no scene manager
// runs (a unit test without one).
void LoadSceneNamed(std::string_view name);

// Started on a behaviour of `owner`: the routine ends with the owner, so it never loads a scene
// for a screen that is gone. Without a FadingScene on `owner` the scene loads on the next frame.
Routine FadeOutAndLoad(GameObject* owner, std::string sceneName);

}  // namespace lc
