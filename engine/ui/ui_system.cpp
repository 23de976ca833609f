#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cassert>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_epoch.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_list.h"

namespace lc {

UiSystem* UiSystem::current_ = nullptr;

namespace {

// Top-down, handing each element its parent's frame instead of having it look up the chain.
void LayoutChildren(const GameObject& go, const RectTransform::Frame& frame) {
  // A child without a RectTransform hands its own children a default frame, not its parent's, so
  // the chain of frames breaks there. An inactive child is skipped with its whole subtree, which
  // this walk then leaves unplaced.
  for (const Transform* child : go.transform().children()) {
    const GameObject& c = child->gameObject();
    if (!c.activeInHierarchy()) continue;
    auto* rt = c.GetComponent<RectTransform>();
    LayoutChildren(c, rt ? rt->ApplyLayout(frame) : RectTransform::Frame{});
  }
}

}  // namespace

UiSystem::UiSystem() {
  assert(!current_ && "only one UiSystem may exist at a time");
  current_ = this;
  canvases_.reserve(64);
  roots_.reserve(64);
  laidOutRoots_.reserve(64);
  // Canvases enabled before the system existed.
  if (World* world = World::CurrentOrNull()) {
    std::vector<Canvas*> found;
    world->FindObjectsOfType(found);
    for (Canvas* c : found)
      if (c->isActiveAndEnabled()) AddCanvas(*c);
    std::vector<EventSystem*> systems;
    world->FindObjectsOfType(systems);
    for (EventSystem* e : systems)
      if (e->isActiveAndEnabled()) eventSystem_.Set(e);
  }
}

UiSystem::~UiSystem() {
  // Leaves the world's frame even when it is destroyed before the world is.
  if (World* world = World::CurrentOrNull()) world->RemoveSystem(*this);
  current_ = nullptr;
}

UiSystem& UiSystem::Current() {
  assert(current_ && "no UiSystem exists: the app creates one at start-up");
  return *current_;
}

UiSystem* UiSystem::CurrentOrNull() {
  return current_;
}

EventSystem* UiSystem::eventSystem() const {
  return eventSystem_.Get();
}

void UiSystem::SetEventSystem(EventSystem* system) {
  eventSystem_.Set(system);
}

void UiSystem::AddCanvas(Canvas& canvas) {
  // A canvas collected by the constructor may report itself again later; a second entry would lay
  // it out and hit-test it twice.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void UiSystem::OnComponentDestroyed(Component& component) {
  // The cast finds a Canvas only while the object is still a complete one, so this has to be
  // called before the Canvas part is destroyed.
  if (auto* canvas = dynamic_cast<Canvas*>(&component)) RemoveCanvas(*canvas);
}

const std::vector<Canvas*>& UiSystem::rootCanvases() {
  roots_.clear();
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
  // A total order (sorting order, then creation), so std::sort needs no stable buffer.
  std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->serial() < b->serial();
  });
  return roots_;
}

// The comparison runs before ApplyRootLayout, so it sees the root frames as other code left them,
// against those noted at the end of the last full pass.
void UiSystem::LayoutNow() {
  const std::vector<Canvas*>& roots = rootCanvases();
  // The canvases themselves are placed every time: code may have moved one.
  const bool asLastPass = LayoutAsLastPass(roots);
  for (Canvas* canvas : roots) {
    canvas->ApplyRootLayout();
    if (!asLastPass)
      LayoutChildren(canvas->gameObject(), RectTransform::FrameOf(&canvas->transform()));
  }
  if (!asLastPass) NoteLayoutPass(roots);
}

bool UiSystem::LayoutAsLastPass(const std::vector<Canvas*>& roots) const {
  const Screen& screen = Screen::Current();
  // Equal list sizes are required here because the loop below indexes both lists with one counter.
  // Of a root's frame only size and pivot are compared, so a new position is not by itself a
  // difference.
  if (laidOutEpoch_ != ui::LayoutEpoch::Now() || laidOutScreenWidth_ != screen.width ||
      laidOutScreenHeight_ != screen.height || laidOutRoots_.size() != roots.size() ||
      laidOutElements_ != ui::RectTransformList::Changes())
    return false;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    const LaidOutRoot& was = laidOutRoots_[i];
    const RectTransform::Frame now = RectTransform::FrameOf(&roots[i]->transform());
    // A NaN never compares equal: such a layout runs every time, as it did.
    if (was.canvas != roots[i] || !(was.frameSize == now.size) || !(was.framePivot == now.pivot))
      return false;
  }
  return ui::RectTransformList::AsNoted();
}

void UiSystem::NoteLayoutPass(const std::vector<Canvas*>& roots) {
  const Screen& screen = Screen::Current();
  laidOutEpoch_ = ui::LayoutEpoch::Now();
  laidOutScreenWidth_ = screen.width;
  laidOutScreenHeight_ = screen.height;
  laidOutRoots_.clear();
  for (const Canvas* canvas : roots) {
    const RectTransform::Frame frame = RectTransform::FrameOf(&canvas->transform());
    laidOutRoots_.push_back({canvas, frame.size, frame.pivot});
  }
  laidOutElements_ = ui::RectTransformList::Changes();
  ui::RectTransformList::Note();
  ++layoutPasses_;
}

void UiSystem::OnInput() {
  overlay_.BeginFrame();
  LayoutNow();
  if (EventSystem* events = eventSystem()) events->Navigate();
}

// Roots come back to front and a later match overwrites an earlier one, so the last match is the
// topmost. Stopping at the first would return the one furthest back.
Graphic* UiSystem::Raycast(Vec2 pixel) {
  Graphic* hit = nullptr;
  for (Canvas* canvas : rootCanvases()) {
    ui::ForEachGraphic(*canvas, [&](Graphic& g, const GroupState& state) {
      if (g.raycastTarget && state.blocksRaycasts && g.ContainsScreenPoint(pixel)) hit = &g;
    });
  }
  return hit;
}

}  // namespace lc
