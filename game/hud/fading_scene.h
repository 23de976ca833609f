#pragma once
// A full-screen cover for scene changes. A scene that carries it starts covered (alpha 1) and
// fades in; BeginFade(1) fades it out to the cover again. The alpha moves once per frame by
// fadeSpeed x direction x the frame's delta (game time), clamped to 0..1, and the cover is drawn
// over everything with the overlay at that alpha, however often the overlay is drawn.
#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/ui/sprite.h"

namespace lc {

template <class T>
class TypeBuilder;

class FadingScene : public Behaviour {
 public:
  AssetRef<Sprite> fadeOutTexture;  // none: the cover is plain black
  float fadeSpeed = 0.8f;           // alpha per second
  int drawDepth = -1000;
  float alpha = 1;
  int fadeDirection = -1;  // -1 fades in (uncovers), 1 fades out (covers)

  // Sets the direction; the seconds a full fade takes at the default speed are what callers
  // wait on, so it returns fadeSpeed.
  float BeginFade(int direction);

  void Awake() override;
  void Update() override;
  void OnOverlay() override;

  static void Reflect(TypeBuilder<FadingScene>& t);

 private:
  void BeginFadeMethod(int direction) { BeginFade(direction); }
};

}  // namespace lc
