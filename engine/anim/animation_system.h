#pragma once
// Steps the animators and clip animations of the world in OnAnimate (frame stage 6): first
// every enabled Animator, then every playing Animation, each in creation order. The animators
// go in three passes: their state machines step in creation order on the frame's thread (the
// callbacks and clip events are game code); their poses are sampled on the world's worker
// threads, each into its own animator's buffers, and written there to the bones of every animator
// that no other animator sits beside or above; the rest are written afterwards on the frame's
// thread in creation order. So the bones come out the same whatever the thread count. A few
// animators are all posed on the frame's thread, one after another. An explicit
// engine singleton like World: the app creates it and adds it to the world (after the
// NavMeshWorld, so that animators see this frame's movement).
#include <cstdint>
#include <vector>

#include "engine/core/world.h"

namespace lc {

class Animator;
class Animation;

class AnimationSystem final : public EngineSystem {
 public:
  AnimationSystem();
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  static AnimationSystem& Current();
  static AnimationSystem* CurrentOrNull();

  void OnAnimate() override;
  // OnAnimate's work with explicit frame times.
  void Step(float scaledDt, float unscaledDt);
  void OnComponentDestroyed(Component& component) override;

  // Called by the components on enable and disable.
  void Add(Animator& a);
  void Remove(Animator& a);
  void Add(Animation& a);
  void Remove(Animation& a);

 private:
  // Kept in creation order; changes made while it is walked take effect after the walk.
  template <class T>
  struct List {
    std::vector<T*> items;
    std::vector<T*> pending;
    bool walking = false;
    bool dirty = false;
    void Add(T* t);
    void Remove(T* t);
    template <class Fn>
    void Walk(Fn&& fn);
  };
  static AnimationSystem* current_;
  List<Animator> animators_;
  // This step's animators with a pose to sample, in creation order; one removed during the
  // step is cleared here.
  std::vector<Animator*> posing_;
  List<Animation> animations_;
};

}  // namespace lc
