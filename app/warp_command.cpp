#include "app/warp_command.h"

#include "engine/automation/driver.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"

namespace lc {

void AddWarpCommand(automation::Driver& driver) {
  driver.AddCommand("warp", [](const automation::Json& c, automation::Json&, std::string& error) {
    auto it = c.find("path");
    if (it == c.end() || !it->is_string()) return error = "\"path\" (a text) is required", false;
    GameObject* target = World::Current().FindByPath(it->get<std::string>());
    if (!target) return error = "no object at " + it->dump(), false;
    auto p = c.find("position");
    if (p == c.end() || !p->is_array() || p->size() != 3)
      return error = "\"position\" ([x, y, z]) is required", false;
    Vec3 position;
    for (int i = 0; i < 3; ++i) {
      if (!(*p)[i].is_number()) return error = "\"position\" holds numbers", false;
      position[i] = (*p)[i].get<float>();
    }
    if (auto* agent = target->GetComponent<NavMeshAgent>(); agent && agent->isActiveAndEnabled()) {
      if (!agent->Warp(position)) return error = "no navigation mesh near that position", false;
      return true;
    }
    target->transform().SetPosition(position);
    return true;
  });
}

}  // namespace lc
