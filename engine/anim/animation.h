#pragma once
// Clip animations: named clips that play on the object and its children (kill markers,
// footprints, HUD panels). One clip plays at a time; the AnimationSystem advances it in
// OnAnimate (frame stage 6) by the scaled frame time, or by the real one with `unscaledTime`. A
// clip that does not loop holds its last pose and stops at its end; Stop() keeps the pose where it
// is and rewinds.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace lc {

class Animation final : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Animation>& t);

  // Designer fields.
  std::vector<AnimationClip> clips;
  std::string clip;               // the default clip; the first one when empty
  bool playAutomatically = true;  // play the default clip when enabled
  // Advances by real time: a HUD panel that opens while the world is slowed down.
  bool unscaledTime = false;

  // Plays the default clip, or the named one. A clip already playing goes on where it is; any
  // other clip stops. False (and logged) for an unknown clip.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  void Stop(std::string_view name);
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  const AnimationClip* defaultClip() const;
  const AnimationClip* GetClip(std::string_view name) const;
  // Seconds; 0 for an unknown clip.
  float ClipLength(std::string_view name) const;
  float time() const { return time_; }  // seconds into the playing clip

  // One step of `dt` seconds; the AnimationSystem calls it.
  void Advance(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int Find(std::string_view name) const;
  void Resolve();
  void Sample(const AnimationClip& c, int clipIndex, float t);
  void FireEvents(const AnimationClip& c, float from, float to, bool includeFrom);

  std::vector<Ref<GameObject>> targets_;  // per track of every clip, in order
  std::vector<int> firstTarget_;          // per clip: its first track's place in targets_
  int playing_ = -1;
  float time_ = 0;
  bool firstStep_ = false;  // events at time 0 fire in the first step
};

}  // namespace lc
