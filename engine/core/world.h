#pragma once
// The world owns every scene object, runs the frame and answers lookups. There is one world at
// a time (an explicit engine singleton: Ref<T> and Time read it); a test makes its own.
//
// One frame, in order:
//   1. input is sampled                  (systems: OnInput)
//   2. physics in fixed steps            (systems: OnFixedStep, contact callbacks fire there)
//   3. Start for behaviours not yet started, then the state the updates start from is read
//                                        (systems: OnBeforeUpdate)
//   4. Update, in creation order
//   5. routines whose wait is over are resumed
//   6. animators advance                 (systems: OnAnimate)
//   7. LateUpdate
//   8. drawing                           (systems: OnDraw; the headless runner has none)
//   9. pending destructions, then scene loads (systems: OnEndOfFrame)
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/worker_pool.h"

namespace lc {

class Behaviour;
class RoutineScheduler;

// An engine layer that takes part in the frame (physics, animation, audio, drawing, ...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput() {}
  virtual void OnFixedStep(float /*dt*/) {}
  // After Start and before the first Update: where per-item work that reads the frame's state
  // (the physics queries of every character) runs once for all of them.
  virtual void OnBeforeUpdate() {}
  virtual void OnAnimate() {}
  virtual void OnDraw() {}
  virtual void OnEndOfFrame() {}
  // A component is about to be destroyed (its OnDestroy has run); drop anything that points at it.
  virtual void OnComponentDestroyed(Component&) {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  ObjectTable& objects() { return table_; }
  const FrameTime& time() const { return time_; }
  void SetTimeScale(float scale);
  void SetFixedDeltaTime(float dt) { time_.fixedDeltaTime = dt; }

  // ---- scenes ----
  Scene& CreateScene(std::string name, int buildIndex = -1, bool loaded = true);
  Scene& persistentScene() { return *scenes_.front(); }
  Scene* activeScene() const { return active_; }
  void SetActiveScene(Scene& scene) { active_ = &scene; }
  // Scenes in load order, the persistent one first.
  std::vector<Scene*> scenes() const;
  Scene* FindScene(std::string_view name) const;
  // Wakes a scene built in the background: Awake and OnEnable for its active objects.
  void ActivateScene(Scene& scene);
  // Destroys the scene and everything in it at once (not during a frame's component calls).
  void UnloadScene(Scene& scene);

  // ---- objects ----
  // Creates an active root object in `scene` (the active scene when null).
  GameObject& CreateObject(std::string name, Scene* scene = nullptr);
  // Destroys at the end of the frame: the object, its children and their components. Their
  // routines stop at once, and their behaviours get no further calls but OnDisable and OnDestroy.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Destroys now. Not allowed while a list of the world is being walked for that object.
  void DestroyImmediate(GameObject& object);
  // Destroys every object of every scene now (OnDestroy runs while the systems still exist):
  // a runner calls it before tearing its systems down.
  void DestroyAll();
  // Moves a root object (and its children) to the persistent scene.
  void DontDestroyOnLoad(GameObject& object);

  // ---- lookups, over active objects of loaded scenes unless said ----
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // "/Root/Child": from a root of any loaded scene, inactive objects included.
  GameObject* FindByPath(std::string_view path) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  // Every object of loaded scenes in hierarchy order (roots in scene order, then depth first).
  template <class Fn>
  void ForEachObject(bool includeInactive, Fn&& visit) const {
    VisitObjects(includeInactive, [&](GameObject& g) {
      visit(g);
      return false;
    });
  }

  // ---- frame ----
  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);
  // Runs one frame of `unscaledDelta` real seconds.
  void Step(float unscaledDelta);
  // Frame stages, for runners that interleave their own work (the window runner draws between).
  void BeginFrame(float unscaledDelta);
  void RunSimulation();
  void Draw();
  void EndFrame();
  void SetApplicationFocus(bool focused);
  void SetApplicationPause(bool paused);
  // The game asks for the run to end (the menu's quit); the runners stop after the frame and
  // close what they opened.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void DrawOverlays();
  RoutineScheduler& routines() { return *routines_; }
  // The threads that systems and behaviours spread independent per-item work over. Made on first
  // use with the machine's count; what a pass computes never depends on how many there are.
  WorkerPool& workers();
  void SetWorkerThreads(int threads);
  int workerThreads() const { return workerThreads_; }

  // ---- internal: called by components and transforms ----
  void OnBehaviourEnabledChanged(Behaviour& b);
  void OnParentChanged(GameObject& object, Transform* oldParent);
  void OnComponentAdded(GameObject& object, Component& component);
  void OnActiveChanged(GameObject& object);
  void OnTagChanged(GameObject& object);
  // Some object's layer changed: what is kept per layer (the physics queries' trees) is looked
  // at again when this count moves.
  void OnLayerChanged() { ++layerChanges_; }
  std::uint64_t layerChanges() const { return layerChanges_; }
  // The children of `parent` were put in another order.
  void OnSiblingsReordered(Transform& parent);
  std::uint64_t NextSerial() { return ++serial_; }
  // True while a frame stage walks the per-frame lists (structural changes then defer).
  bool InFrame() const { return inFrame_; }

 private:
  struct ListEntry {
    std::uint64_t serial;
    Behaviour* behaviour;  // null once removed: the slot stays, by serial, until a compaction
  };
  // A per-frame list in creation (serial) order. Pools switch the same behaviours off and on all
  // the time, so a removal leaves its slot empty and a behaviour coming back refills its own
  // slot: both cost a binary search, not a move of the list. A behaviour without a slot waits
  // in `pending` and is merged in once, before the next walk.
  struct BehaviourList {
    std::vector<ListEntry> entries;
    std::vector<ListEntry> pending;  // added during a walk, or with no slot in `entries`
    std::size_t empty = 0;           // null slots in `entries`
    std::size_t possible = 0;        // behaviours in the world that may join (room kept for all)
    bool walking = false;
    void Add(Behaviour& b);
    void Remove(Behaviour& b);
    // Before a walk: merges what is pending and drops empty slots once they are many.
    void Settle();
  };
  template <class Fn>
  void Walk(BehaviourList& list, Fn&& fn);
  // The walk of the lookups, in hierarchy order; stops once `visit` returns true.
  template <class Fn>
  bool VisitObjects(bool includeInactive, Fn&& visit) const;
  template <class Fn>
  static bool VisitTree(GameObject& g, bool includeInactive, Fn& visit);
  class TagIndex;
  std::uint64_t NextOrderKey() { return ++orderKey_; }

  void Propagate(GameObject& object, bool parentActive);
  void Enable(Behaviour& b);
  void Disable(Behaviour& b);
  void List(Behaviour& b);
  void Unlist(Behaviour& b);
  // The per-frame lists a behaviour of type `t` belongs to.
  template <class Fn>
  void ForListsOf(const ComponentType& t, Fn&& fn);
  void RegisterObject(Object& o);
  void MarkForDestroy(GameObject& object);
  void FreeObject(GameObject& object);
  void FreeComponent(Component& component);
  void FlushDestroyed();
  void RunStart();

  friend const ObjectTable* CurrentObjectTable();
  static World* current_;
  ObjectTable table_;
  FrameTime time_;
  double fixedAccumulator_ = 0;
  std::uint64_t serial_ = 0;
  std::uint64_t layerChanges_ = 0;
  bool quitRequested_ = false;
  std::uint64_t orderKey_ = 0;
  bool inFrame_ = false;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> destroyComponentQueue_;
  std::vector<Behaviour*> startQueue_;
  std::size_t behaviours_ = 0;  // in the world, enabled or not: the start queue has room for all
  BehaviourList update_, lateUpdate_, overlay_, focus_, pause_;
  std::vector<EngineSystem*> systems_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TagIndex> tags_;
  int workerThreads_ = WorkerPool::DefaultThreads();
  std::unique_ptr<WorkerPool> workers_;
};

template <class Fn>
bool World::VisitTree(GameObject& g, bool includeInactive, Fn& visit) {
  if (g.IsDestroying() || (!includeInactive && !g.activeInHierarchy_)) return false;
  if (visit(g)) return true;
  // By index: a visit may add children. Recursion instead of a work list: lookups run during
  // play and must not allocate.
  const auto& children = g.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (VisitTree(children[i]->gameObject(), includeInactive, visit)) return true;
  return false;
}

template <class Fn>
bool World::VisitObjects(bool includeInactive, Fn&& visit) const {
  for (const auto& s : scenes_) {
    if (!s->loaded_) continue;
    for (std::size_t i = 0; i < s->roots_.size(); ++i)
      if (VisitTree(*s->roots_[i], includeInactive, visit)) return true;
  }
  return false;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  VisitObjects(includeInactive,
               [&](GameObject& go) { return (found = go.GetComponent<T>()) != nullptr; });
  return found;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  ForEachObject(includeInactive, [&](GameObject& go) { go.GetComponents(out); });
}

}  // namespace lc
