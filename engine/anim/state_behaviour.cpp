/*
 * Maps state behaviour type names to factories in one process-wide registry, from which callers
 * make instances by name.
 */
#include "engine/anim/state_behaviour.h"

namespace lc {

StateBehaviourRegistry& StateBehaviourRegistry::Instance() {
  static StateBehaviourRegistry registry;
  return registry;
}

void StateBehaviourRegistry::Add(std::string_view name, Factory factory) {
  // try_emplace keeps the first factory when a name is added again; the later one is dropped.
  factories_.try_emplace(std::string(name), std::move(factory));
}

bool StateBehaviourRegistry::Has(std::string_view name) const {
  return factories_.find(name) != factories_.end();
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::Create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string_view> StateBehaviourRegistry::Names() const {
  std::vector<std::string_view> names;
  for (const auto& [n, f] : factories_) names.push_back(n);
  return names;
}

}  // namespace lc
