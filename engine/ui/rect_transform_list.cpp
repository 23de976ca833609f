/*
 * Keeps a flat list of rect transforms, each storing its own index so that joining and leaving
 * need no search. Note stores every entry's parent and activity, and AsNoted compares them with
 * the present state; joins and leaves show only in the change count.
 */
#include "engine/ui/rect_transform_list.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace lc::ui {

namespace {

struct Entry {
  RectTransform* rt;
  const GameObject* object;
  const Transform* parent;  // as last noted
  bool active;              // as last noted
};

struct List {
  // Pools wake their copies' elements during play: the room is taken up front.
  List() { entries.reserve(1024); }
  std::vector<Entry> entries;
  std::uint64_t changes = 0;
};

List& TheList() {
  static List list;
  return list;
}

}  // namespace

void RectTransformList::Add(RectTransform& rt) {
  if (rt.listIndex_ >= 0) return;
  List& list = TheList();
  rt.listIndex_ = static_cast<int>(list.entries.size());
  // The null parent and false are placeholders until Note runs; an inactive root object would
  // already match them, so AsNoted alone can miss a new entry.
  list.entries.push_back({&rt, &rt.gameObject(), nullptr, false});
  ++list.changes;
}

void RectTransformList::Remove(RectTransform& rt) {
  const int i = rt.listIndex_;
  if (i < 0) return;
  List& list = TheList();
  // The last entry fills the gap, so order is not kept. When the removed one is itself last, this
  // is a self-copy, and its index must be reset to -1 afterwards.
  list.entries[static_cast<std::size_t>(i)] = list.entries.back();
  list.entries[static_cast<std::size_t>(i)].rt->listIndex_ = i;
  list.entries.pop_back();
  rt.listIndex_ = -1;
  ++list.changes;
}

std::uint64_t RectTransformList::Changes() {
  return TheList().changes;
}

void RectTransformList::Note() {
  for (Entry& e : TheList().entries) {
    e.parent = e.object->transform().parent();
    e.active = e.object->activeInHierarchy();
  }
}

bool RectTransformList::AsNoted() {
  for (const Entry& e : TheList().entries)
    if (e.object->transform().parent() != e.parent || e.object->activeInHierarchy() != e.active)
      return false;
  return true;
}

}  // namespace lc::ui
