#pragma once
// Put on a level's scene: bakes the navigation mesh from the scene's static colliders when the
// level starts (after every collider has been enabled), so the level's geometry and its walkable
// area never drift apart.
#include <string>
#include <vector>

#include "engine/core/type_builder.h"

namespace lc {

class NavMeshSurface : public Behaviour {
 public:
  std::vector<std::string> layers;  // layers whose colliders are walked on; empty: every layer
  float agentRadius = 0.3f;         // [Units: m] keep this much clear of walls
  float agentHeight = 2.0f;         // [Units: m]
  float cellSize = 0.15f;           // [Units: m] finer is more exact and slower to bake

  void Start() override;
  bool baked() const { return baked_; }
  static void Reflect(TypeBuilder<NavMeshSurface>& t);

 private:
  bool baked_ = false;
};

}  // namespace lc
