#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/tag_index.h"

namespace lc {

World* World::current_ = nullptr;

// Null when no World exists.
const ObjectTable* CurrentObjectTable() {
  return World::current_ ? &World::current_->table_ : nullptr;
}

namespace Time {
// Without a World the defaults are returned: zero times and a scale of 1.
const FrameTime& Now() {
  static const FrameTime none;
  World* w = World::CurrentOrNull();
  return w ? w->time() : none;
}
void SetTimeScale(float scale) {
  World::Current().SetTimeScale(scale);
}
}  // namespace Time

// The persistent scene is made first and is loaded from the start, so it stays at the front of
// scenes_ and CreateObject has somewhere to put an object before any other scene exists.
World::World()
    : routines_(std::make_unique<RoutineScheduler>()), tags_(std::make_unique<TagIndex>()) {
  assert(!current_ && "only one World may exist at a time");
  current_ = this;
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
  scenes_.back()->loaded_ = true;
  scenes_.back()->persistent_ = true;
  scenes_.back()->order_ = NextOrderKey();
  // Starting capacities, not limits: they keep ordinary play from allocating while objects come
  // and go.
  owned_.reserve(4096);
  destroyQueue_.reserve(256);
  destroyComponentQueue_.reserve(64);
  startQueue_.reserve(256);
  for (BehaviourList* l : {&update_, &lateUpdate_, &overlay_, &focus_, &pause_}) {
    l->entries.reserve(1024);
    l->pending.reserve(128);
  }
}

// Scenes are marked newest first. The flush disables in queue order but frees backwards, so
// OnDisable starts with the newest scene while the frees start with the persistent one.
void World::DestroyAll() {
  // OnDisable for the whole doomed set first, then OnDestroy and the frees.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    std::vector<GameObject*> roots = (*it)->roots_;
    for (GameObject* r : roots) MarkForDestroy(*r);
  }
  FlushDestroyed();
}

WorkerPool& World::workers() {
  if (!workers_) workers_ = std::make_unique<WorkerPool>(workerThreads_);
  return *workers_;
}

void World::SetWorkerThreads(int threads) {
  workerThreads_ = std::clamp(threads, 1, WorkerPool::kMaxThreads);
  if (workers_) workers_->Resize(workerThreads_);
}

World::~World() {
  // Must come before the scheduler and current_ go: freeing an object stops its routines, and an
  // OnDestroy may still call World::Current().
  DestroyAll();
  routines_.reset();
  current_ = nullptr;
}

World& World::Current() {
  assert(current_ && "no World exists: create one first");
  return *current_;
}

World* World::CurrentOrNull() {
  return current_;
}

// A negative scale becomes 0, so scaled time can stop but not run backwards.
void World::SetTimeScale(float scale) {
  time_.timeScale = std::max(0.0f, scale);
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name, int buildIndex, bool loaded) {
  // Scenes are held by pointer, so the returned reference stays valid when the vector grows. The
  // first scene created becomes the active one even if it is not loaded yet.
  scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
  Scene& s = *scenes_.back();
  s.loaded_ = loaded;
  s.order_ = NextOrderKey();
  if (!active_) active_ = &s;
  return s;
}

std::vector<Scene*> World::scenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

// Returns the first match in creation order; the persistent scene is not found, even by its own
// name.
Scene* World::FindScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name() == name && !s->persistent_) return s.get();
  return nullptr;
}

// A scene that is already loaded is left alone. The flag is set before the roots are propagated,
// so objects an Awake creates in this scene start out active.
void World::ActivateScene(Scene& scene) {
  if (scene.loaded_) return;
  scene.loaded_ = true;
  // A copy, because an Awake may create, re-parent or move roots and so change the scene's list
  // during the loop.
  const std::vector<GameObject*> roots = scene.roots_;
  for (GameObject* r : roots) Propagate(*r, true);
}

// Frees at once instead of at the end of the frame, and the flush also frees whatever else was
// already queued. The scene itself goes only after its objects, which unlink from its root list as
// they are freed.
void World::UnloadScene(Scene& scene) {
  assert(!scene.persistent_ && "the persistent scene is never unloaded");
  scene.unloading_ = true;
  const std::vector<GameObject*> roots = scene.roots_;
  for (GameObject* r : roots) MarkForDestroy(*r);
  FlushDestroyed();
  if (active_ == &scene) active_ = nullptr;
  std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
  // There is no break, so the last remaining scene wins: with A, B and C, unloading an active A
  // makes C active.
  if (!active_)
    for (const auto& s : scenes_)
      if (!s->persistent_) active_ = s.get();
}

// ---------------------------------------------------------------- objects

void World::RegisterObject(Object& o) {
  // The serial is the sort key of the behaviour lists, so it has to be set before a behaviour can
  // be listed.
  o.handle_ = table_.Add(&o);
  o.serial_ = NextSerial();
}

// A null scene means the active one, or the persistent one if none is active. The object starts as
// the last root of its scene, and ownedIndex_ remembers its slot so that FreeObject can remove it
// without a search.
GameObject& World::CreateObject(std::string name, Scene* scene) {
  if (!scene) scene = active_ ? active_ : &persistentScene();
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject& go = *owned;
  go.ownedIndex_ = owned_.size();
  owned_.push_back(std::move(owned));
  RegisterObject(go);
  go.scene_ = scene;
  scene->roots_.push_back(&go);
  go.siblingKey_ = NextOrderKey();
  go.activeInHierarchy_ = scene->loaded_;
  tags_->Add(go);
  return go;
}

template <class Fn>
void World::ForListsOf(const ComponentType& t, Fn&& fn) {
  if (t.Has(kHasUpdate)) fn(update_);
  if (t.Has(kHasLateUpdate)) fn(lateUpdate_);
  if (t.Has(kHasOverlay)) fn(overlay_);
  if (t.Has(kHasFocus)) fn(focus_);
  if (t.Has(kHasPause)) fn(pause_);
}

void World::OnComponentAdded(GameObject& object, Component& c) {
  RegisterObject(c);
  // Pools make their copies inactive when the level loads: the lists keep room for them all.
  if (dynamic_cast<Behaviour*>(&c)) {
    ++behaviours_;
    ForListsOf(c.type(), [](BehaviourList& l) { ++l.possible; });
  }
  if (!object.activeInHierarchy_) return;
  c.awoken_ = true;
  c.Awake();
  // Awake may have deactivated the object or destroyed the component.
  if (auto* b = dynamic_cast<Behaviour*>(&c);
      b && b->enabled_ && !c.IsDestroying() && object.activeInHierarchy_)
    Enable(*b);
}

void World::OnBehaviourEnabledChanged(Behaviour& b) {
  // On an inactive object only the flag changes; Propagate reads it when the object becomes
  // active.
  if (!b.gameObject().activeInHierarchy_ || b.IsDestroying()) return;
  if (b.enabled_) {
    Enable(b);
  } else {
    Disable(b);
  }
}

// OnEnable runs before the behaviour is listed, so one that switches itself off there does not
// enter the lists.
void World::Enable(Behaviour& b) {
  b.OnEnable();
  if (!b.enabled_ || !b.gameObject().activeInHierarchy_) return;  // OnEnable switched it off
  List(b);
}

// Unlisted first: if OnDisable deactivates the object, Propagate finds listed_ false and does not
// disable it again.
void World::Disable(Behaviour& b) {
  Unlist(b);
  b.OnDisable();
}

void World::List(Behaviour& b) {
  if (b.listed_) return;
  b.listed_ = true;
  if (!b.started_) {
    b.startSlot_ = startQueue_.size();
    startQueue_.push_back(&b);
  }
  ForListsOf(b.type(), [&b](BehaviourList& l) { l.Add(b); });
}

void World::Unlist(Behaviour& b) {
  if (!b.listed_) return;
  b.listed_ = false;
  // Only its latest listing can be waiting in the start queue (an earlier one was emptied when
  // it was unlisted), and a started behaviour is passed over there anyway.
  if (!b.started_ && b.startSlot_ < startQueue_.size() && startQueue_[b.startSlot_] == &b)
    startQueue_[b.startSlot_] = nullptr;
  ForListsOf(b.type(), [&b](BehaviourList& l) { l.Remove(b); });
}

// A root takes its state from its scene being loaded; with neither parent nor scene it counts as
// inactive.
void World::OnActiveChanged(GameObject& object) {
  const Transform* parent = object.transform().parent();
  const bool parentActive =
      parent ? parent->gameObject().activeInHierarchy_ : (object.scene_ && object.scene_->loaded_);
  Propagate(object, parentActive);
}

// Brings an object and everything below it in line with its parent's state. Callbacks run only
// where the state changes, and an object's own components come before its children, so a parent's
// Awake precedes theirs.
void World::Propagate(GameObject& object, bool parentActive) {
  const bool now = parentActive && object.activeSelf_ && !object.IsDestroying();
  if (now != object.activeInHierarchy_) {
    // Set before the callbacks, so they read the new state and a nested Propagate does not repeat
    // the transition.
    object.activeInHierarchy_ = now;
    if (now) {
      // Components added by an Awake are woken by AddComponent itself; walk by index.
      for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.IsDestroying()) continue;
        if (!c.awoken_) {
          c.awoken_ = true;
          c.Awake();
          // The nested call that deactivated the object has already updated its children, so going
          // on would work from an outdated state.
          if (!object.activeInHierarchy_) return;  // Awake deactivated its own object
        }
        // A component added by an earlier Awake was enabled by AddComponent already.
        if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->enabled_ && !b->listed_) Enable(*b);
        if (!object.activeInHierarchy_) return;
      }
    } else {
      for (std::size_t i = 0; i < object.components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get()); b && b->listed_)
          Disable(*b);
      routines_->StopAllOn(object);
    }
  }
  // Walked by reference and index because a callback may attach children on the way. The state
  // passed down is read afresh for each child instead of using `now`, which a callback may have
  // overtaken.
  const std::vector<Transform*>& children = object.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i)
    Propagate(children[i]->gameObject(), object.activeInHierarchy_);
}

void World::OnTagChanged(GameObject& object) {
  tags_->Remove(object);
  tags_->Add(object);
}

void World::OnSiblingsReordered(Transform& parent) {
  // New keys handed out in list order bring the keys back in line with the order of the children.
  for (Transform* c : parent.children()) c->gameObject().siblingKey_ = NextOrderKey();
  tags_->OrderChanged();
}

// Called after the links have changed. It moves the object between root lists, carries the subtree
// to the new parent's scene, and then lets the active state follow the new parent.
void World::OnParentChanged(GameObject& object, Transform* oldParent) {
  Transform* parent = object.transform().parent();
  // Only roots stand in a scene's root list, so an object that had a parent has nothing to remove.
  if (!oldParent && object.scene_) std::erase(object.scene_->roots_, &object);
  // Appended last to its new list of siblings (or roots).
  object.siblingKey_ = NextOrderKey();
  tags_->OrderChanged();
  if (parent) {
    // A child lives in its parent's scene. Recursion instead of a work list: pools re-parent
    // during play and must not allocate.
    Scene* s = parent->gameObject().scene_;
    auto assign = [s](auto& self, GameObject& g) -> void {
      g.scene_ = s;
      for (Transform* c : g.transform().children()) self(self, c->gameObject());
    };
    // Skipped when the scene is the same, so re-parenting within a scene does not walk the subtree
    // for this.
    if (object.scene_ != s) assign(assign, object);
  } else if (object.scene_) {
    // A child that becomes a root stays in the scene it was in.
    object.scene_->roots_.push_back(&object);
  }
  OnActiveChanged(object);
}

void World::DontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent()) {
    log::Warn("DontDestroyOnLoad only works for root objects ({})", object.Path());
    return;
  }
  // Moves the root entry from the old scene to the persistent one, and gives everything below the
  // object the new scene as well. UnloadScene works from the root list, so the object then
  // outlives its old scene.
  if (object.scene_) std::erase(object.scene_->roots_, &object);
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = &persistentScene();
    for (Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
  }
  persistentScene().roots_.push_back(&object);
  object.siblingKey_ = NextOrderKey();
  tags_->OrderChanged();
}

// Queues the object before its children, the order FlushDestroyed depends on to free children
// first. The early return keeps an object from being queued twice. Routines stop at once, while
// OnDisable waits for the flush.
void World::MarkForDestroy(GameObject& object) {
  if (object.IsDestroying()) return;
  object.destroying_ = true;
  destroyQueue_.push_back(&object);
  routines_->StopAllOn(object);
  for (Transform* c : object.transform().children()) MarkForDestroy(c->gameObject());
}

// The object stays in memory until the next flush, normally in EndFrame, so references held for
// the rest of the frame remain valid.
void World::Destroy(GameObject& object) {
  MarkForDestroy(object);
}

void World::Destroy(Component& component) {
  if (component.IsDestroying()) return;
  component.destroying_ = true;
  component.owner_->ForgetLookups();
  destroyComponentQueue_.push_back(&component);
  if (auto* b = dynamic_cast<Behaviour*>(&component)) routines_->StopAll(*b);
}

// Flushes the whole queue, so objects and components destroyed earlier in the frame are freed now
// too.
void World::DestroyImmediate(GameObject& object) {
  MarkForDestroy(object);
  FlushDestroyed();
}

void World::FreeComponent(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (b->listed_) Disable(*b);
    --behaviours_;
    ForListsOf(c.type(), [](BehaviourList& l) { --l.possible; });
    routines_->StopAll(*b);
  }
  if (c.awoken_) c.OnDestroy();
  for (EngineSystem* s : systems_) s->OnComponentDestroyed(c);
  table_.Remove(c.handle_);
}

void World::FreeObject(GameObject& object) {
  routines_->StopAllOn(object);
  for (auto& c : object.components_) FreeComponent(*c);
  // Unlinks from a parent that is still alive, as the flush frees children first; otherwise its
  // child list would keep a dangling pointer.
  if (Transform* p = object.transform().parent_) {
    auto& siblings = p->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object.transform()));
  } else if (object.scene_) {
    std::erase(object.scene_->roots_, &object);
  }
  for (Transform* child : object.transform().children_) {
    // Attached during the teardown itself (an OnDestroy parenting something under its own
    // object): it outlives the object as a parentless one rather than point at freed memory.
    child->parent_ = nullptr;
    child->gameObject().siblingKey_ = 0;
    child->Invalidate();
  }
  if (!object.transform().children_.empty()) tags_->OrderChanged();
  tags_->Remove(object);
  table_.Remove(object.handle_);
  // Swap-remove from the owner list.
  const std::size_t i = object.ownedIndex_;
  // With five objects, freeing slot 1 moves the object from slot 4 there and records 1 as its
  // index. The pop then frees the object together with its components.
  std::swap(owned_[i], owned_.back());
  owned_[i]->ownedIndex_ = i;
  owned_.pop_back();
}

// Repeats until both queues are empty, because an OnDisable or OnDestroy may destroy more.
void World::FlushDestroyed() {
  // OnDisable for the whole doomed set first, so no component sees a half-freed neighbour.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    std::vector<Component*> comps;
    // Taken out by swap, so a callback that destroys another component appends to an empty queue
    // and not to the vector being walked.
    comps.swap(destroyComponentQueue_);
    for (Component* c : comps) {
      if (c->owner_->IsDestroying()) continue;  // freed with its object below
      GameObject& owner = *c->owner_;
      FreeComponent(*c);
      auto& list = owner.components_;
      list.erase(
          std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }));
      owner.ForgetLookups();
    }
    std::vector<GameObject*> doomed;
    doomed.swap(destroyQueue_);
    // A child attached to a doomed object after its Destroy() goes with it, as it would have had
    // it been there at the call; queued after its parent, so it is freed first.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
      for (Transform* c : doomed[i]->transform().children_)
        if (!c->gameObject().IsDestroying()) MarkForDestroy(c->gameObject());
      // The loop reads the size afresh each time, so objects appended here are checked for late
      // children in turn.
      doomed.insert(doomed.end(), destroyQueue_.begin(), destroyQueue_.end());
      destroyQueue_.clear();
    }
    for (GameObject* g : doomed) {
      if (g->activeInHierarchy_) {
        // Cleared before the callbacks, so each OnDisable already finds its own object inactive.
        g->activeInHierarchy_ = false;
        for (auto& c : g->components_)
          if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->listed_) Disable(*b);
      }
    }
    // Children are freed before their parents (they were queued after them).
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) FreeObject(**it);
    // The queues get their buffers back unless a destruction queued more meanwhile: the next
    // Destroy during play then does not allocate.
    comps.clear();
    doomed.clear();
    if (destroyComponentQueue_.empty()) destroyComponentQueue_.swap(comps);
    if (destroyQueue_.empty()) destroyQueue_.swap(doomed);
  }
}

// ---------------------------------------------------------------- lookups

GameObject* World::Find(std::string_view name) const {
  if (!name.empty() && name.front() == '/') {
    GameObject* g = FindByPath(name);
    // FindByPath also returns inactive objects, so they are filtered out here to match the search
    // by name.
    return g && g->activeInHierarchy_ ? g : nullptr;
  }
  GameObject* found = nullptr;
  VisitObjects(false, [&](GameObject& g) {
    if (g.name() != name) return false;
    found = &g;
    return true;
  });
  return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  tags_->Visit(tag, [&](GameObject& g) {
    found = &g;
    return true;
  });
  return found;
}

// Appends to `out` without clearing it, in hierarchy order.
void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  tags_->Visit(tag, [&](GameObject& g) {
    out.push_back(&g);
    return false;
  });
}

// Splits "/A/B/C" into the root name A and the rest B/C for Transform::Find. If the first root
// called A has no such path, later roots of that name and other loaded scenes are tried. Inactive
// objects are found, objects being destroyed are not.
GameObject* World::FindByPath(std::string_view path) const {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (const auto& s : scenes_) {
    if (!s->loaded_) continue;
    for (GameObject* r : s->roots_) {
      if (r->name() != rootName || r->IsDestroying()) continue;
      if (Transform* t = r->transform().Find(rest)) return &t->gameObject();
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- frame

namespace {

bool BySerial(const auto& entry, std::uint64_t serial) {
  return entry.serial < serial;
}

}  // namespace

void World::BehaviourList::Add(Behaviour& b) {
  const ListEntry e{b.serial(), &b};
  if (!walking) {
    // Entries added during a walk are not visited by it: only then do they wait.
    auto it = std::lower_bound(entries.begin(), entries.end(), e.serial, BySerial<ListEntry>);
    if (it != entries.end() && it->serial == e.serial) {
      if (!it->behaviour) --empty;
      it->behaviour = &b;
      return;
    }
    if (it == entries.end()) {
      entries.push_back(e);
      return;
    }
  }
  pending.push_back(e);
}

void World::BehaviourList::Remove(Behaviour& b) {
  auto it = std::lower_bound(entries.begin(), entries.end(), b.serial(), BySerial<ListEntry>);
  if (it != entries.end() && it->behaviour == &b) {
    it->behaviour = nullptr;
    ++empty;
    return;
  }
  for (auto& p : pending)
    if (p.behaviour == &b) p.behaviour = nullptr;
}

void World::BehaviourList::Settle() {
  // Room for all at once, taken in the loading frames: a crowd coming onto the field later is
  // listed without the heap, in one frame or over many.
  if (entries.capacity() < possible) entries.reserve(possible + possible / 4);
  if (pending.capacity() < possible) pending.reserve(possible + possible / 4);
  std::erase_if(pending, [](const ListEntry& e) { return e.behaviour == nullptr; });
  // A behaviour enabled during a walk may have a slot after all.
  std::erase_if(pending, [this](const ListEntry& e) {
    auto it = std::lower_bound(entries.begin(), entries.end(), e.serial, BySerial<ListEntry>);
    if (it == entries.end() || it->serial != e.serial) return false;
    if (!it->behaviour) --empty;
    it->behaviour = e.behaviour;
    return true;
  });
  const bool merge = !pending.empty();
  if (!merge && empty * 4 <= entries.size()) return;
  std::erase_if(entries, [](const ListEntry& e) { return e.behaviour == nullptr; });
  empty = 0;
  if (!merge) return;
  // One merge from the back, in place: the sorted pending entries and the list.
  std::sort(pending.begin(), pending.end(),
            [](const ListEntry& a, const ListEntry& b) { return a.serial < b.serial; });
  std::size_t read = entries.size();
  entries.resize(entries.size() + pending.size());
  std::size_t write = entries.size(), from = pending.size();
  while (from > 0) {
    if (read > 0 && entries[read - 1].serial > pending[from - 1].serial)
      entries[--write] = entries[--read];
    else
      entries[--write] = pending[--from];
  }
  pending.clear();
}

template <class Fn>
void World::Walk(BehaviourList& list, Fn&& fn) {
  list.Settle();
  list.walking = true;
  // Entries are only nulled while walking, never moved, so the index stays valid.
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    Behaviour* b = list.entries[i].behaviour;
    // Destroyed ones stay listed (their OnDisable comes at the end of the frame) but are done.
    if (b && b->started_ && !b->IsDestroying() && !b->gameObject().IsDestroying()) fn(*b);
  }
  list.walking = false;
}

// Systems are held by plain pointer and called in the order added; the caller keeps ownership and
// must remove a system before it dies.
void World::AddSystem(EngineSystem& system) {
  systems_.push_back(&system);
}

void World::RemoveSystem(EngineSystem& system) {
  std::erase(systems_, &system);
}

void World::RunStart() {
  // Behaviours enabled by a Start are started in the same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i];
    if (!b || b->started_ || !b->isActiveAndEnabled() || b->gameObject().IsDestroying()) continue;
    b->started_ = true;
    b->Start();
  }
  startQueue_.clear();
  if (startQueue_.capacity() < behaviours_) startQueue_.reserve(behaviours_ + behaviours_ / 4);
}

// Only realtimeSinceStartup takes the raw delta. A frame of 0.5 s with the default limit counts as
// 0.333 s of unscaled time, and at scale 0.5 as about 0.167 s of scaled time.
void World::BeginFrame(float unscaledDelta) {
  const float dt = std::min(std::max(unscaledDelta, 0.0f), time_.maximumDeltaTime);
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += unscaledDelta;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  inFrame_ = true;
  for (EngineSystem* s : systems_) s->OnInput();
}

void World::RunSimulation() {
  // Physics runs in fixed steps of scaled time.
  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ >= time_.fixedDeltaTime && steps < 8) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    for (EngineSystem* s : systems_) s->OnFixedStep(time_.fixedDeltaTime);
  }
  if (steps == 8) fixedAccumulator_ = 0;  // too far behind: drop the debt instead of spiralling
  RunStart();
  for (EngineSystem* s : systems_) s->OnBeforeUpdate();
  Walk(update_, [](Behaviour& b) { b.Update(); });
  routines_->ResumeReady(time_);
  for (EngineSystem* s : systems_) s->OnAnimate();
  Walk(lateUpdate_, [](Behaviour& b) { b.LateUpdate(); });
}

void World::Draw() {
  for (EngineSystem* s : systems_) s->OnDraw();
}

// Step does not call this, so OnOverlay runs only where a caller invokes it.
void World::DrawOverlays() {
  Walk(overlay_, [](Behaviour& b) { b.OnOverlay(); });
}

// Destruction is flushed before the systems' end-of-frame call, so what was destroyed during the
// frame is already gone when they run.
void World::EndFrame() {
  FlushDestroyed();
  inFrame_ = false;
  for (EngineSystem* s : systems_) s->OnEndOfFrame();
}

void World::Step(float unscaledDelta) {
  BeginFrame(unscaledDelta);
  RunSimulation();
  Draw();
  EndFrame();
}

// Reaches only listed, started behaviours whose class overrides the handler; a disabled one is not
// told of the change, then or later.
void World::SetApplicationFocus(bool focused) {
  Walk(focus_, [focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void World::SetApplicationPause(bool paused) {
  Walk(pause_, [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

}  // namespace lc
