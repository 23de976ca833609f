#pragma once
// A fixed set of copies of one template, made up front so that nothing is created while a match
// runs. Free copies are inactive children of a named container object; Get hands out the one
// that has been free longest, Put takes one back. Placing, parenting, activating and resetting a
// handed-out copy is the taker's work. The pool holds only the free copies and takes back
// whatever it is given (a copy put back twice is stored twice).
//
// Get and Put do not allocate as long as no more than the constructed size + 1 copies are free
// at once.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace lc {

namespace data {
class Prefab;
}

class PoolManager {
 public:
  // Finds the active object named `containerName` and makes `poolSize` copies under it (none
  // for a size of 0 or less). Without such a container an error naming it is logged and the
  // copies are kept at the scene root.
  PoolManager(int poolSize, GameObject& poolTemplate, std::string containerName);
  PoolManager(int poolSize, const data::Prefab& poolTemplate, std::string containerName);
  PoolManager(const PoolManager&) = delete;
  PoolManager& operator=(const PoolManager&) = delete;

  // The first free copy that still exists, taken out of the list; null when there is none
  // (the first time, the log says so).
  // Destroyed copies are passed over and left in the list. The copy is still inactive and
  // still a child of the container.
  GameObject* Get();
  // Deactivates `obj`, parents it to the container (keeping its world position) and appends
  // it to the free list.
  void Put(GameObject& obj);

  // The container's transform; null when it is missing or has been destroyed.
  Transform* parentTransform() const;

  std::vector<Ref<GameObject>> pool;  // free copies, front first
  Ref<GameObject> poolObject;         // the live template; empty for a prefab template
  std::string poolObjectName;
  Ref<GameObject> object2Send;  // the copy most recently handed out
  std::string container;
  Ref<GameObject> containerObject;
  int originalPoolSize = 0;  // copies present right after construction

 private:
  template <class MakeCopy>
  void Fill(int poolSize, MakeCopy&& makeCopy);
};

}  // namespace lc
