#pragma once
// Full-screen effects over the 3D scene (the HUD is drawn after them, untouched). Plain values
// that game code sets; an explicit engine singleton.
namespace lc {

struct PostEffects {
  // 0: off; 1: strongest. The centre of the screen stays sharp and the edges blur, as when a
  // camera's focus pulls in (the dodge's slow motion drives it). Values outside 0..1 clamp.
  float focusBlur = 0;

  static PostEffects& Current();
};

}  // namespace lc
