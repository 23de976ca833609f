#pragma once
// The pieces of the close-quarters puzzle, on the object named "CQC": a pool of 10 node copies
// (container "GameNodeContainer") and one of 8 line copies ("LineContainer"), made when the
// object wakes so that no encounter creates anything. A puzzle can therefore have at most
// MaxNodes() nodes: n nodes need n - 1 lines.
//
// The containers must be active when "CQC" wakes (the layout puts them before it); when they
// are not yet, the pools are made on the first frame or the first ask, whichever comes first.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace lc {

template <class T>
class TypeBuilder;
class PoolManager;
namespace data {
class Prefab;
}

class FightResources : public Behaviour {
 public:
  static constexpr int kNodePoolSize = 10;
  static constexpr int kLinePoolSize = 8;

  AssetRef<data::Prefab> gameNode;  // template of a node: image, child text, 2D collider
  AssetRef<data::Prefab> line;      // template of a line: image whose local up is its length

  FightResources();
  ~FightResources() override;

  // The pools (made now when they are not yet); null without a template.
  PoolManager* nodePool();
  PoolManager* linePool();
  // The most nodes a puzzle can be built with.
  int MaxNodes() const;

  void Awake() override;
  void Start() override;

  static void Reflect(TypeBuilder<FightResources>& t);

 private:
  void MakePools();
  std::unique_ptr<PoolManager> nodePool_;
  std::unique_ptr<PoolManager> linePool_;
  bool warned_ = false;  // a missing template is logged once
};

}  // namespace lc
