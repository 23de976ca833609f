#include "engine/anim/animation_system.h"

#include <algorithm>
#include <cassert>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/worker_pool.h"

namespace lc {

AnimationSystem* AnimationSystem::current_ = nullptr;

namespace {
// Sampling an animator's pose takes a few microseconds. Fewer animators than this are posed on
// the calling thread, where waking the workers would cost more than it saves (a field of 20
// enemies); more go in a few chunks per thread, so a thread that falls behind is made up for.
constexpr std::size_t kParallelMinimum = 48;
constexpr std::size_t kChunksPerThread = 8;
constexpr std::size_t kLeastGrain = 4;

template <class T>
bool BySerial(const T* a, const T* b) {
  return a->serial() < b->serial();
}
}  // namespace

template <class T>
void AnimationSystem::List<T>::Add(T* t) {
  // Inserting now would shift entries under the walk's index and could step one of them twice.
  if (walking) {
    if (std::find(pending.begin(), pending.end(), t) == pending.end()) pending.push_back(t);
    return;
  }
  auto it = std::lower_bound(items.begin(), items.end(), t, BySerial<T>);
  if (it == items.end() || *it != t) items.insert(it, t);
}

template <class T>
void AnimationSystem::List<T>::Remove(T* t) {
  // Cancels an addition queued in this walk, so that a component enabled and then disabled is not
  // added when it ends.
  std::replace(pending.begin(), pending.end(), t, static_cast<T*>(nullptr));
  auto it = std::lower_bound(items.begin(), items.end(), t, BySerial<T>);
  if (it == items.end() || *it != t) return;
  if (walking) {
    *it = nullptr;  // the walk goes on by index; compacted after it
    dirty = true;
  } else {
    items.erase(it);
  }
}

template <class T>
template <class Fn>
void AnimationSystem::List<T>::Walk(Fn&& fn) {
  walking = true;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (T* t = items[i]) fn(*t);
  // Cleared before the additions below, or Add would queue them again.
  walking = false;
  if (dirty) {
    // Must precede the additions, whose binary search reads the serials of the entries.
    std::erase(items, nullptr);
    dirty = false;
  }
  for (T* t : pending)
    if (t) Add(t);
  pending.clear();
}

void AnimationSystem::Add(Animator& a) {
  animators_.Add(&a);
}
void AnimationSystem::Remove(Animator& a) {
  animators_.Remove(&a);
  std::replace(posing_.begin(), posing_.end(), &a, static_cast<Animator*>(nullptr));
}
void AnimationSystem::Add(Animation& a) {
  animations_.Add(&a);
}
void AnimationSystem::Remove(Animation& a) {
  animations_.Remove(&a);
}

AnimationSystem::AnimationSystem() {
  assert(!current_ && "only one AnimationSystem may exist at a time");
  current_ = this;
  animators_.items.reserve(512);
  animators_.pending.reserve(64);
  posing_.reserve(512);
  animations_.items.reserve(512);
  animations_.pending.reserve(64);
  // Components enabled before this system existed take part from now on.
  if (World* world = World::CurrentOrNull()) {
    std::vector<Animator*> animators;
    std::vector<Animation*> animations;
    world->FindObjectsOfType(animators);
    world->FindObjectsOfType(animations);
    for (Animator* a : animators)
      if (a->isActiveAndEnabled()) Add(*a);
    for (Animation* a : animations)
      if (a->isActiveAndEnabled()) Add(*a);
  }
}

AnimationSystem::~AnimationSystem() {
  // The world may already be gone, so its absence is allowed for.
  if (World* world = World::CurrentOrNull()) world->RemoveSystem(*this);
  current_ = nullptr;
}

AnimationSystem& AnimationSystem::Current() {
  assert(current_ && "no AnimationSystem exists: the app creates one with the world");
  return *current_;
}

AnimationSystem* AnimationSystem::CurrentOrNull() {
  return current_;
}

void AnimationSystem::OnAnimate() {
  Step(Time::deltaTime(), Time::unscaledDeltaTime());
}

void AnimationSystem::Step(float scaledDt, float unscaledDt) {
  posing_.clear();
  animators_.Walk([&](Animator& a) {
    if (a.StepStates(a.updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : scaledDt))
      posing_.push_back(&a);
  });
  const std::size_t n = posing_.size();
  World* world = World::CurrentOrNull();
  const bool parallel = n >= kParallelMinimum && world && world->workers().threads() > 1;
  if (!parallel) {
    for (Animator* a : posing_)
      if (a) a->SamplePose();
  } else {
    const auto threads = static_cast<std::size_t>(world->workers().threads());
    world->workers().ForEach(n, std::max(kLeastGrain, n / (threads * kChunksPerThread)),
                             [this](std::size_t i) {
                               if (Animator* a = posing_[i]) {
                                 a->SamplePose();
                                 if (a->writesAlone_) a->WritePose();
                               }
                             });
  }
  for (Animator* a : posing_)
    if (a && !(parallel && a->writesAlone_)) a->WritePose();
  posing_.clear();
  animations_.Walk([&](Animation& a) { a.Advance(a.unscaledTime ? unscaledDt : scaledDt); });
}

void AnimationSystem::OnComponentDestroyed(Component& component) {
  // Removing a component that has already left its list on disable does nothing.
  if (auto* a = dynamic_cast<Animator*>(&component)) Remove(*a);
  if (auto* a = dynamic_cast<Animation*>(&component)) Remove(*a);
}

}  // namespace lc
