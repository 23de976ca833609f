#include "game/ai/placement/cover_list.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace lc {

// Rebuilds the list from scratch out of the objects tagged "Cover"; a tagged object without a
// collider is left out.
void CoverList::Start() {
  std::vector<GameObject*> covers;
  World::Current().FindGameObjectsWithTag("Cover", covers);
  coverObjects.clear();
  coverObjects.reserve(covers.size());
  for (GameObject* c : covers)
    if (Collider* collider = c->GetComponent<Collider>()) coverObjects.emplace_back(collider);
}

}  // namespace lc
