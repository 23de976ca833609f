#include "game/cqc/fight_resources.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/prefab.h"
#include "game/spawning/pool_manager.h"

namespace lc {

namespace {
constexpr const char* kNodeContainer = "GameNodeContainer";
constexpr const char* kLineContainer = "LineContainer";
}  // namespace

FightResources::FightResources() = default;
FightResources::~FightResources() = default;

void FightResources::Reflect(TypeBuilder<FightResources>& t) {
  t.Field("gameNode", &FightResources::gameNode, "prefab of a puzzle node");
  t.Field("line", &FightResources::line, "prefab of a line between two nodes");
}

void FightResources::Awake() {
  const World& world = World::Current();
  if (world.Find(kNodeContainer) && world.Find(kLineContainer)) MakePools();
}

void FightResources::Start() {
  MakePools();
}

void FightResources::MakePools() {
  if (!nodePool_ && gameNode)
    nodePool_ = std::make_unique<PoolManager>(kNodePoolSize, *gameNode.get(), kNodeContainer);
  if (!linePool_ && line)
    linePool_ = std::make_unique<PoolManager>(kLinePoolSize, *line.get(), kLineContainer);
  if ((!gameNode || !line) && !warned_) {
    warned_ = true;
    log::Error("FightResources on {}: {} template is not set; puzzles get no {}",
               gameObject().Path(), gameNode ? "the line" : "the node",
               gameNode ? "lines" : "nodes");
  }
}

PoolManager* FightResources::nodePool() {
  if (!nodePool_) MakePools();
  return nodePool_.get();
}

PoolManager* FightResources::linePool() {
  if (!linePool_) MakePools();
  return linePool_.get();
}

int FightResources::MaxNodes() const {
  const int nodes = nodePool_ ? nodePool_->originalPoolSize : kNodePoolSize;
  const int lines = linePool_ ? linePool_->originalPoolSize : kLinePoolSize;
  return std::max(0, std::min(nodes, lines + 1));
}

}  // namespace lc
